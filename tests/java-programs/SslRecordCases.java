import com.vylo.net.SslHandshake;
import com.vylo.net.SslRecord;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// The record layer and the handshake's message reader over scripted bytes:
// a record read without blocking in pieces, end of stream at a record
// boundary, the longest record body, and a handshake message too long.
public class SslRecordCases implements Runnable {
    // Hands out only the bytes fed so far; end of stream once they are
    // all read and the feed is closed.
    static class Feed extends InputStream {
        byte[] bytes;
        int fed;
        int read;

        Feed(byte[] bytes) {
            this.bytes = bytes;
        }

        public int available() {
            return fed - read;
        }

        public int read() {
            return read < fed ? bytes[read++] & 0xff : -1;
        }

        public int read(byte[] b, int off, int len) {
            if (read >= fed) {
                return -1;
            }
            int n = Math.min(len, fed - read);
            System.arraycopy(bytes, read, b, off, n);
            read += n;
            return n;
        }
    }

    static byte[] record(int type, int length, int bodyBytes) {
        byte[] r = new byte[5 + bodyBytes];
        r[0] = (byte) type;
        r[1] = 3;
        r[3] = (byte) (length >> 8);
        r[4] = (byte) length;
        for (int i = 5; i < r.length; i++) {
            r[i] = (byte) i;
        }
        return r;
    }

    public void run() {
        try {
            pieces();
            lengths();
            tooLong();
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
    }

    void pieces() throws IOException {
        Feed feed = new Feed(record(SslRecord.HANDSHAKE, 5, 5));
        SslRecord r = new SslRecord(SslRecord.CLIENT, feed, new ByteArrayOutputStream());
        StringBuffer steps = new StringBuffer("pieces:");
        int[] cuts = {0, 3, 7, 10};
        for (int i = 0; i < cuts.length; i++) {
            feed.fed = cuts[i];
            steps.append(' ').append(r.readRecord(false)).append('/').append(r.currentPlaintextLength());
        }
        r.handleRecord(true, SslRecord.HANDSHAKE);
        steps.append("; then end of stream ").append(r.currentPlaintextLength());
        System.out.println(steps);
    }

    void lengths() {
        int[] lengths = {18432, 18433, 65535};
        for (int i = 0; i < lengths.length; i++) {
            Feed feed = new Feed(record(SslRecord.APPLICATION_DATA, lengths[i], lengths[i]));
            feed.fed = feed.bytes.length;
            ByteArrayOutputStream sent = new ByteArrayOutputStream();
            SslRecord r = new SslRecord(SslRecord.CLIENT, feed, sent);
            String seen;
            try {
                seen = r.readRecord(true) + "/" + r.currentPlaintextLength();
            } catch (IOException e) {
                seen = e.getMessage();
            }
            System.out.println("body " + lengths[i] + ": " + seen + ", alert sent " + hex(sent.toByteArray()));
        }
    }

    void tooLong() {
        byte[] r = record(SslRecord.HANDSHAKE, 4, 4);
        r[5] = 2;
        r[6] = 1;
        r[7] = 0;
        r[8] = 1;
        Feed feed = new Feed(r);
        feed.fed = r.length;
        SslRecord record = new SslRecord(SslRecord.CLIENT, feed, new ByteArrayOutputStream());
        try {
            new SslHandshake("host", 443, record).run(SslRecord.CLIENT);
            System.out.println("65541-byte message: accepted");
        } catch (IOException e) {
            System.out.println("65541-byte message: " + e.getMessage());
        }
    }

    static String hex(byte[] bytes) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            out.append(i == 0 ? "" : " ").append(bytes[i]);
        }
        return out.length() == 0 ? "none" : out.toString();
    }
}
