import com.vylo.media.MediaDataSource;
import com.vylo.media.MediaParser;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.Control;
import javax.microedition.media.MediaException;
import javax.microedition.media.protocol.ContentDescriptor;
import javax.microedition.media.protocol.DataSource;
import javax.microedition.media.protocol.SourceStream;

// The media parser base: its origins and their checks, lengths, the byte
// readers, seeks before and inside the read-ahead buffer, replay of a
// one-pass stream, and data sources with their seek types.
public class MediaParserReads implements Runnable {
    static final String TYPE = "audio/x-test";

    // A one-pass stream over bytes, counting the bytes handed out.
    static class OnePass extends InputStream {
        final byte[] bytes;
        int at;
        int handed;
        int resets;

        OnePass(byte[] bytes) {
            this.bytes = bytes;
        }

        public int read() {
            return at < bytes.length ? bytes[at++] & 0xff : -1;
        }

        public int read(byte[] b, int off, int len) {
            if (at >= bytes.length) {
                return -1;
            }
            int n = Math.min(len, bytes.length - at);
            System.arraycopy(bytes, at, b, off, n);
            at += n;
            handed += n;
            return n;
        }
    }

    // The same, able to go back by itself.
    static class Rewindable extends OnePass {
        int mark;

        Rewindable(byte[] bytes) {
            super(bytes);
        }

        public boolean markSupported() {
            return true;
        }

        public synchronized void mark(int limit) {
            mark = at;
        }

        public synchronized void reset() {
            at = mark;
            resets++;
        }
    }

    static class Stream implements SourceStream {
        final byte[] bytes;
        final int seekType;
        int at;

        Stream(byte[] bytes, int seekType) {
            this.bytes = bytes;
            this.seekType = seekType;
        }

        public ContentDescriptor getContentDescriptor() {
            return new ContentDescriptor(TYPE);
        }

        public long getContentLength() {
            return bytes.length;
        }

        public int read(byte[] b, int off, int len) {
            if (at >= bytes.length) {
                return -1;
            }
            int n = Math.min(len, bytes.length - at);
            System.arraycopy(bytes, at, b, off, n);
            at += n;
            return n;
        }

        public int getTransferSize() {
            return 100;
        }

        public long seek(long where) throws IOException {
            at = (int) where;
            return at;
        }

        public long tell() {
            return at;
        }

        public int getSeekType() {
            return seekType;
        }

        public Control[] getControls() {
            return new Control[0];
        }

        public Control getControl(String type) {
            return null;
        }
    }

    static class Source extends DataSource {
        final SourceStream[] streams;
        boolean started;

        Source(SourceStream[] streams) {
            super("test://source");
            this.streams = streams;
        }

        public String getContentType() {
            return TYPE;
        }

        public void connect() {
        }

        public void disconnect() {
        }

        public void start() {
            started = true;
        }

        public void stop() {
        }

        public SourceStream[] getStreams() {
            return streams;
        }

        public Control[] getControls() {
            return new Control[0];
        }

        public Control getControl(String type) {
            return null;
        }
    }

    static byte[] counting(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) (i * 13 + (i >> 8));
        }
        return b;
    }

    static MediaParser parser() {
        MediaParser p = new MediaParser();
        p.contentType = TYPE;
        return p;
    }

    static String readAll(MediaParser p) throws IOException {
        byte[] chunk = new byte[333];
        int total = 0;
        int sum = 0;
        for (int n; (n = p.read(chunk, 0, chunk.length)) > 0;) {
            for (int i = 0; i < n; i++) {
                sum = sum * 31 + chunk[i];
            }
            total += n;
        }
        return total + " bytes, sum " + Integer.toHexString(sum);
    }

    static void origins() {
        String[] labels = {"null stream", "null byte source", "null array", "other type"};
        for (int i = 0; i < labels.length; i++) {
            MediaParser p = parser();
            try {
                switch (i) {
                case 0:
                    p.setStream(null, TYPE, -1);
                    break;
                case 1:
                    p.setByteSource(null, TYPE);
                    break;
                case 2:
                    p.setData(null, TYPE);
                    break;
                default:
                    p.setData(new byte[4], "audio/x-other");
                    break;
                }
                System.out.println(labels[i] + ": accepted");
            } catch (IllegalArgumentException e) {
                System.out.println(labels[i] + ": " + e.getMessage());
            } catch (IOException e) {
                System.out.println(labels[i] + ": IOException " + e.getMessage());
            }
        }
    }

    public void run() {
        try {
            origins();
            byte[] bytes = counting(5000);
            MediaParser p = parser();
            p.setStream(new ByteArrayInputStream(bytes), TYPE, -1);
            MediaParser q = parser();
            q.setStream(new OnePass(bytes), TYPE, -1);
            System.out.println("length of a ByteArrayInputStream " + p.length() + ", of another stream " + q.length());

            p.setData(new byte[] {(byte) 0xFE, (byte) 0xFF, 0, 0, 1, 0, (byte) 0x80, 'a', 'b', 'c', 9}, TYPE);
            System.out.println("readInt16(false) of FE FF: " + p.readInt16(false) + ", readInt32(true) of 00 00 01 00: "
                    + p.readInt32(true) + ", readFourCC of 80 'abc': U+" + Integer.toHexString(p.readFourCC().charAt(0))
                    + ", position " + p.position());
            try {
                p.readInt16(true);
            } catch (IOException e) {
                System.out.println("readInt16 with one byte left: " + e.getMessage());
            }

            // One pass, then replayed from the copy.
            OnePass once = new OnePass(bytes);
            q = parser();
            q.setStream(once, TYPE, -1);
            String first = readAll(q);
            q.rewind();
            System.out.println("one-pass stream: " + first + "; after rewind " + readAll(q) + ", the stream handed out "
                    + once.handed + ", length now " + q.length());

            // A seek before the buffered bytes resets the stream and skips.
            Rewindable back = new Rewindable(bytes);
            q = parser();
            q.setStream(back, TYPE, -1);
            q.positionAt(3000);
            q.readInt32(true);
            q.seek(3002);
            int inside = q.readInt16(true);
            q.seek(10);
            int before = q.readInt16(true);
            System.out.println("seek inside the buffer reads " + Integer.toHexString(inside) + ", before it "
                    + Integer.toHexString(before) + " (expected " + Integer.toHexString((bytes[3002] & 0xff) << 8 | bytes[3003] & 0xff)
                    + ", " + Integer.toHexString((bytes[10] & 0xff) << 8 | bytes[11] & 0xff) + "), resets " + back.resets
                    + ", position " + q.position());
            q = parser();
            q.setStream(new Rewindable(new byte[100]), TYPE, -1);
            try {
                q.seek(200);
            } catch (IOException e) {
                System.out.println("seek past the end: " + e.getMessage() + ", position " + q.position());
            }
            q = parser();
            q.setStream(new Rewindable(new byte[100]), TYPE, -1);
            System.out.println("skip 90 of 100: " + q.skip(90) + ", skip 20 more: " + q.skip(20) + ", position " + q.position());

            // Data sources.
            try {
                new MediaDataSource(new Source(new SourceStream[] {new Stream(bytes, 0), new Stream(bytes, 0)}));
            } catch (IllegalArgumentException e) {
                System.out.println("two streams: " + e.getMessage());
            }
            String[] kinds = {"not seekable", "seekable to start", "random access"};
            for (int kind = 0; kind < 3; kind++) {
                Source source = new Source(new SourceStream[] {new Stream(bytes, kind)});
                MediaDataSource ds = new MediaDataSource(source);
                q = parser();
                q.setByteSource(ds, TYPE);
                StringBuffer out = new StringBuffer(kinds[kind] + ": started " + source.started + ", block size "
                        + q.blockSize() + ", " + readAll(q));
                try {
                    q.rewind();
                    out.append(", rewound: " + readAll(q));
                    q.seek(4000);
                    out.append(", at 4000: " + Integer.toHexString(q.readInt16(true)));
                    ds.seek(9000);
                } catch (IOException e) {
                    out.append(", IOException " + e.getMessage());
                }
                System.out.println(out.toString());
            }
            System.out.println("MediaException: " + new MediaException("no player").getMessage() + ", "
                    + new MediaException().getMessage() + "; ContentDescriptor " + new ContentDescriptor(TYPE).getContentType()
                    + "; DataSource locator " + new Source(new SourceStream[0]).getLocator());
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }
}
