import com.vylo.net.SocketConnectionImpl;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Random;
import javax.microedition.io.SocketConnection;

// Twenty threads make 500 connections to the echo server between them,
// with random pauses and sizes: every echo must come back whole.
public class SocketCrowd implements Runnable {
    static final int THREADS = 20;
    static final int EACH = 25;
    static int done;
    static int failed;

    public void run() {
        final int port = Integer.parseInt(System.getProperty("net.echo"));
        Thread[] threads = new Thread[THREADS];
        for (int t = 0; t < THREADS; t++) {
            final Random random = new Random(t);
            threads[t] = new Thread() {
                public void run() {
                    for (int i = 0; i < EACH; i++) {
                        try {
                            echoOnce(port, random);
                            count(true);
                        } catch (Throwable e) {
                            System.out.println("failed: " + e);
                            count(false);
                        }
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < THREADS; t++) {
            try {
                threads[t].join();
            } catch (InterruptedException e) {
            }
        }
        System.out.println("echoed " + done + ", failed " + failed);
    }

    static synchronized void count(boolean ok) {
        if (ok) {
            done++;
        } else {
            failed++;
        }
    }

    static void echoOnce(int port, Random random) throws Exception {
        SocketConnection s = (SocketConnection) new SocketConnectionImpl().openPrim("//127.0.0.1:" + port, 3, false);
        InputStream in = s.openInputStream();
        OutputStream out = s.openOutputStream();
        byte[] data = new byte[1 + (random.nextInt() & 0x3FFF)];
        for (int i = 0; i < data.length; i++) {
            data[i] = (byte) random.nextInt();
        }
        if ((random.nextInt() & 3) == 0) {
            Thread.sleep(random.nextInt() & 15);
        }
        out.write(data);
        byte[] back = new byte[data.length];
        for (int got = 0; got < back.length;) {
            int n = in.read(back, got, back.length - got);
            if (n < 0) {
                throw new Exception("end of stream after " + got);
            }
            got += n;
            if ((random.nextInt() & 7) == 0) {
                Thread.yield();
            }
        }
        for (int i = 0; i < data.length; i++) {
            if (back[i] != data[i]) {
                throw new Exception("byte " + i + " differs");
            }
        }
        out.close();
        if (in.read() != -1) {
            throw new Exception("no end of stream");
        }
        in.close();
        s.close();
    }
}
