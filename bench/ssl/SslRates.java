import com.vylo.io.ConnectorCore;
import com.vylo.net.SslHandshake;
import com.vylo.net.SslRecord;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.StreamConnection;

// SSL client figures against the test server of tests/ssl (bench/ssl.sh):
// full and resumed handshakes, then the record layer's RC4-SHA sending rate
// into a sink that drops the bytes.
public class SslRates implements Runnable {
    static final int HANDSHAKES = 10;
    static final int MEGABYTES = 2;

    static String perSecond(double amount, long millis) {
        long hundredths = (long) (amount * 100000 / Math.max(1, millis));
        return (hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") + (hundredths % 100);
    }

    public void run() {
        try {
            String port = System.getProperty("ssl.port");
            for (int resume = 0; resume < 2; resume++) {
                long start = System.currentTimeMillis();
                for (int i = 0; i < HANDSHAKES; i++) {
                    String host = resume == 1 ? "bench.resumed" : "bench" + i;
                    StreamConnection c = (StreamConnection) ConnectorCore.openInternal("socket://127.0.0.1:" + port,
                            3, false);
                    SslRecord record = new SslRecord(SslRecord.CLIENT, c.openInputStream(), c.openOutputStream());
                    new SslHandshake(host, Integer.parseInt(port), record).run(SslRecord.CLIENT);
                    record.close();
                    c.close();
                }
                long each = (System.currentTimeMillis() - start) / HANDSHAKES;
                System.out.println("ssl: " + (resume == 1 ? "resumed" : "full") + " handshake " + each + " ms");
            }
            sendRate();
        } catch (Exception e) {
            System.out.println("ssl: failed " + e);
        }
    }

    void sendRate() throws Exception {
        OutputStream sink = new OutputStream() {
            public void write(int b) {
            }

            public void write(byte[] b, int off, int len) {
            }
        };
        InputStream none = new InputStream() {
            public int read() {
                return -1;
            }
        };
        SslRecord record = new SslRecord(SslRecord.CLIENT, none, sink);
        byte[] random = new byte[32];
        record.deriveKeys(random, random, 5, new byte[48]);
        byte[] one = {1};
        record.write(SslRecord.CHANGE_CIPHER_SPEC, one, 0, 1);
        byte[] data = new byte[2048];
        long start = System.currentTimeMillis();
        for (int i = 0; i < MEGABYTES * 512; i++) {
            record.write(SslRecord.APPLICATION_DATA, data, 0, data.length);
        }
        System.out.println("ssl: RC4-SHA records of 2048 bytes "
                + perSecond(MEGABYTES, System.currentTimeMillis() - start) + " MB/s");
    }
}
