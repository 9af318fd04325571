import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import com.vylo.util.Base64;
import com.vylo.zip.DeflaterOutputStream;
import com.vylo.zip.InflaterInputStream;
import com.vylo.zip.ZipArchive;

// Raw deflate written by DeflaterOutputStream and read back by
// InflaterInputStream, from a byte range and from a trickling source; the
// failures of damaged data, closed streams and bad ranges; the CRC-32.
// Compressed bytes are never printed here: with -DZipStreams.dump=1 the
// program also prints them, and its CRCs, for the host JVM to check
// (tests/tools/ZipHostCheck.java).
public class ZipStreams implements Runnable {
    static final int[] SIZES = {0, 1, 255, 256, 257, 100000};
    static final int[] STEPS = {1, 7, 300, 4096, 255, 256, 1000};
    // text/lines.txt of tests/fixtures/zip/by-jar.jar as the host's jar
    // tool deflated it, with the size and CRC-32 of its central directory.
    static final int JAR_MEMBER_SIZE = 7577;
    static final int JAR_MEMBER_CRC = 0x503a28a;
    static final String JAR_MEMBER = "fVlbciM3DPzPKXSE4Qznxds4thy7orWrvErt9WNpQLK7AflnvaIIkMSj0YAu7x/n01BOl/fr+evpcvr1dH1+O/15/3j5/HO6"
            + "nD/+ub79dbntSX3P35fP53+P1bGvXr/OZ5M4vZxfL0/X87FnKqfnz5dzVXrf9/bf6+uvp4/2967S/r1f4RDNpWo8hI/Vua2+"
            + "vP++Pn0820FLsevfj6vf1cscB9cP9eBD4Pf18+v8cmhZSxe9iRyrW2ki9o5Dxu5c1da/8Ia93fa4QNXNapoCelH69gyazTab"
            + "vvsz6XyTSvAEclr7VN9iCu0MNHL6di1fuKuE47390hScftdEp0ik2b6bTlOT29NVm22Y24b7TeioaihbY8GlOC+wlY5QJplb"
            + "VGAccaCzHU3kO2Rs+X4/Cr8eWGlv2w6LyJ3rDavHuoXGodBNjw+YSbA3FU48frC/IDrJVHwHBAeR3PCuBCNhrJl/10z+5qdW"
            + "P2MQjz33j81h+tneudC74VHN0fzpUMnJNi7NE+ji6Ly1w54cwPEgBwCIHFfkfLZLmQrSh5C7F32HOhWzrUfaBDBPbuA0p2Dk"
            + "B0ypOLwSPL3rgjPHgof0fwSAIFFMcCoRmE7ZQupIefKQ1ARO4GkuCFiUN/WcoL5NraZgZLUj0IsmsBZMBPq/q0jsRlOwedwz"
            + "Y9mGvRBcqikpmOApeShoNVuEso7PyKMLsp7JCEUODLoLM7gQIQLFbGd2OwkL8lxcwEmNx4qt+WBKlqAumbE88UAWIElNdtoK"
            + "ZRvpI/sQdJrwXsSW4Jl5KCrLJQcrL9OjVMQ1h2CISfPojgEQsT3TA8I1Z349haMLckVM09HZnJJCWVbuInqW8khBy+/jI6Gk"
            + "4NW8xoxzI/TgGNUKHblkL3AcfrMMDlKRLfZsWojUYY7TnYD9mNxYGO1DfOd6BKixTCEDlbuStJDyXGtzVKVsz1yk+FVXkcds"
            + "81IVit1B38qX1siJ+AE1BKZmk5OIIZGR9xKUVODnQvYFWazxGArXe4oEF/3U1ZDJ11TctjBwyW3w8LVRPbbRD9RgnQTLqKXK"
            + "AeMGrFvnwgRCMqt7dm31WMCBLbkWrdTyBtu3FY04zM11L3FkBzR+GzzXVXpLBttSkW0917fR1zslK3jRDVsuBQkMJdueteg7"
            + "zNHcoswxLY10U831nZ5tX5ijg+l6tkrb1umC3qNTEtPRWZOoQqQkHNl2BSZs2oei2KjwJRbs79mbZ5WZhS0DvQ/su/d+y7X7"
            + "UfeAHt6nEhGOPUuekaFJnQnMhRMSXW1blkdtIUEOpt2+FkwTNq9YHToxE8acpcftLpnpBt3YNK0YoAArU+kiDxpHGRIMifmQ"
            + "79nTMGoPqBOfqQhYSz4rj+DKWbXkeDAn9+0jFB5jkYfT0EDXdzB+njGsJcqoNFQOhZWFmbXwNrks9r1sQkwQsHUaAgkMdZKm"
            + "YWeCvkhmayMGb12ceHQgIrkwKWTXeKLcn1M1zMFLhIrh9j7JUJwPc9QzqJRqjjrUgbyUZ27K4shEu8tbqpVo/dtky7Vkqc2w"
            + "hCo6Oh+U8jSOQffHcFF3TlpKqJmSRCAywnqyC6Gg9U0jl9EQE0bvT5mGaT1Mo6dA0axXMn0EcA1KUhr7MLu3Q3Xs28aRyDuw"
            + "aXAjiTQl37TR94CWghECsUov6WYhPQoNMOVgsvdgqMdnzN7b8ZCdA8lPkNJt5uRHuvVLbVC1YHJRiFhvuo2YyEkOgX6YiKWp"
            + "D6zFF1AuA5Ka8uAKNHcnlD63yRTqpXf9QDiq+Ah8vK5NPJGn/Rk7dPfTBhMgsmb2AwwChQ6gVWDBjK+Lq2+R2Dpxbc4NdB9D"
            + "L86ZwsGXGmoeonm6JGrdW1EZ8h2TnpOgCo3SWfO3MG8Kf65j9zME809EWUZhMu5J8+zzvX61yA+BHmRv06IwSnxLneb+cxA/"
            + "tkMqNYL/Aw==";

    // What the deflater writes, kept; it must never be closed by it.
    static final class Sink extends OutputStream {
        byte[] bytes = new byte[64];
        int size;
        boolean closed;

        public void write(int b) {
            byte[] one = {(byte) b};
            write(one, 0, 1);
        }

        public void write(byte[] b, int offset, int length) {
            if (size + length > bytes.length) {
                byte[] bigger = new byte[(size + length) * 2];
                System.arraycopy(bytes, 0, bigger, 0, size);
                bytes = bigger;
            }
            System.arraycopy(b, offset, bytes, size, length);
            size += length;
        }

        public void close() {
            closed = true;
        }

        byte[] toArray() {
            byte[] copy = new byte[size];
            System.arraycopy(bytes, 0, copy, 0, size);
            return copy;
        }
    }

    // Hands out at most step bytes a read and tells of fewer as available.
    static final class Source extends InputStream {
        final byte[] bytes;
        int position;
        final int step;
        boolean closed;

        Source(byte[] bytes, int step) {
            this.bytes = bytes;
            this.step = step;
        }

        public int read() {
            return position < bytes.length ? bytes[position++] & 0xff : -1;
        }

        public int read(byte[] b, int offset, int length) {
            if (position == bytes.length) {
                return -1;
            }
            int n = Math.min(Math.min(length, step), bytes.length - position);
            System.arraycopy(bytes, position, b, offset, n);
            position += n;
            return n;
        }

        public int available() {
            return Math.min(step / 2, bytes.length - position);
        }

        public void close() {
            closed = true;
        }
    }

    static byte[] randomBytes(int n, int seed) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            seed = seed * 1103515245 + 12345;
            b[i] = (byte) (seed >>> 16);
        }
        return b;
    }

    static boolean same(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    // Written one byte, then in pieces of the step sizes, then closed.
    static byte[] deflate(byte[] data, Sink sink) throws IOException {
        DeflaterOutputStream out = new DeflaterOutputStream(sink);
        int at = 0;
        if (data.length > 0) {
            out.write(data[0]);
            at = 1;
        }
        for (int i = 0; at < data.length; i++) {
            int n = Math.min(STEPS[i % STEPS.length], data.length - at);
            out.write(data, at, n);
            at += n;
        }
        out.close();
        if (out.bytesOut() != sink.size || out.position() != sink.size || out.length() != -1 || sink.closed) {
            System.out.println("bytesOut " + out.bytesOut() + " for " + sink.size + " written");
        }
        return sink.toArray();
    }

    // Read to the end, single bytes and ranges of the step sizes in turn.
    static byte[] readAll(InputStream in, int expected) throws IOException {
        byte[] all = new byte[expected + 16];
        int size = 0;
        // A full buffer stops it: damaged data may inflate to more.
        for (int i = 0; size < all.length; i++) {
            int n;
            if (i % 3 == 0) {
                int b = in.read();
                if (b < 0) {
                    break;
                }
                all[size] = (byte) b;
                n = 1;
            } else {
                int want = Math.min(STEPS[i % STEPS.length], all.length - size);
                n = in.read(all, size, want);
                if (n < 0) {
                    break;
                }
            }
            size += n;
        }
        byte[] copy = new byte[size];
        System.arraycopy(all, 0, copy, 0, size);
        return copy;
    }

    // The inflater over compressed[offset, offset + length) of a larger array.
    static InflaterInputStream overRange(byte[] compressed, int from, int length) throws IOException {
        byte[] padded = randomBytes(length + 10, length);
        System.arraycopy(compressed, from, padded, 3, length);
        InflaterInputStream in = new InflaterInputStream();
        in.init(padded, 3, length);
        return in;
    }

    static void jarMember() throws IOException {
        byte[] compressed = Base64.decode(JAR_MEMBER);
        byte[] text = readAll(new InflaterInputStream(new Source(compressed, 100)), JAR_MEMBER_SIZE);
        System.out.println("a member deflated by jar: " + text.length + " bytes, the CRC-32 in its archive "
                + (ZipArchive.crc32(text, 0, text.length) == JAR_MEMBER_CRC));
    }

    static void roundTrips(boolean dump) throws IOException {
        for (int s = 0; s < SIZES.length; s++) {
            int size = SIZES[s];
            byte[] data = randomBytes(size, size);
            byte[] compressed = deflate(data, new Sink());
            InflaterInputStream fromRange = overRange(compressed, 0, compressed.length);
            boolean rangeBack = same(readAll(fromRange, size), data);
            boolean endAgain = fromRange.read() == -1 && fromRange.read(new byte[4], 0, 4) == -1
                    && fromRange.read(new byte[4], 0, 0) == 0;
            fromRange.close();
            Source source = new Source(compressed, 1 + s * 37);
            InflaterInputStream fromSource = new InflaterInputStream(source);
            boolean sourceBack = same(readAll(fromSource, size), data);
            fromSource.close();
            System.out.println("size " + size + ": from a range " + rangeBack + ", from a source " + sourceBack
                    + ", -1 after the end " + endAgain + ", source closed " + source.closed);
            if (dump) {
                System.out.println("dump " + size + " " + compressed.length);
                for (int at = 0; at < compressed.length; at += 1500) {
                    System.out.println("b " + Base64.encode(compressed, at, Math.min(1500, compressed.length - at)));
                }
                int[] ranges = {0, size, size / 3, size / 2, size > 0 ? size - 1 : 0, size > 0 ? 1 : 0};
                for (int r = 0; r < ranges.length; r += 2) {
                    System.out.println("crc " + size + " " + ranges[r] + " " + ranges[r + 1] + " "
                            + Integer.toHexString(ZipArchive.crc32(data, ranges[r], ranges[r + 1])));
                }
            }
        }
    }

    interface Action {
        void run() throws IOException;
    }

    static void expect(String what, Action action) {
        String outcome;
        try {
            action.run();
            outcome = "no exception";
        } catch (Throwable e) {
            String name = e.getClass().getName();
            outcome = name.substring(name.lastIndexOf('.') + 1) + (e.getMessage() != null ? " " + e.getMessage() : "");
        }
        System.out.println(what + ": " + outcome);
    }

    static void edges() throws IOException {
        byte[] ones = new byte[10];
        for (int i = 0; i < ones.length; i++) {
            ones[i] = (byte) 0xFF;
        }
        byte[] compressed = deflate(ones, new Sink());
        InflaterInputStream in = overRange(compressed, 0, compressed.length);
        System.out.println("0xFF reads as " + in.read() + ", then " + in.read(new byte[3], 0, 0) + " for 0 bytes");
        in.close();

        // A flush makes what was written readable at once, on a byte boundary.
        byte[] data = randomBytes(3000, 5);
        Sink sink = new Sink();
        final DeflaterOutputStream out = new DeflaterOutputStream(sink);
        out.write(data, 0, 1000);
        out.flush();
        InflaterInputStream prefix = overRange(sink.bytes, 0, sink.size);
        byte[] first = new byte[1000];
        int got = 0;
        while (got < 1000) {
            got += prefix.read(first, got, 1000 - got);
        }
        System.out.println("after a flush the first 1000 bytes read back: " + same(first, randomBytes(1000, 5)));
        final InflaterInputStream cut = prefix;
        expect("reading on past the flushed data", new Action() {
            public void run() throws IOException {
                cut.read();
            }
        });
        expect("a second flush with nothing written", new Action() {
            public void run() throws IOException {
                out.flush();
            }
        });
        out.write(data, 1000, 2000);
        out.close();
        int closedSize = sink.size;
        out.close();
        sink.write(7);
        System.out.println("closed twice: " + (sink.size == closedSize + 1) + ", target open " + !sink.closed);
        System.out.println("all 3000 read back: "
                + same(readAll(overRange(sink.bytes, 0, closedSize), 3000), data));

        expect("write after close", new Action() {
            public void run() throws IOException {
                out.write(1);
            }
        });
        expect("write of a range after close", new Action() {
            public void run() throws IOException {
                out.write(new byte[4], 0, 4);
            }
        });
        expect("flush after close", new Action() {
            public void run() throws IOException {
                out.flush();
            }
        });
        final InflaterInputStream closed = overRange(compressed, 0, compressed.length);
        closed.read();
        closed.close();
        closed.close();
        expect("read after close", new Action() {
            public void run() throws IOException {
                closed.read();
            }
        });
        expect("read of a range after close", new Action() {
            public void run() throws IOException {
                closed.read(new byte[300], 0, 300);
            }
        });
        expect("read before init", new Action() {
            public void run() throws IOException {
                new InflaterInputStream().read();
            }
        });
    }

    static void damage() throws IOException {
        byte[] data = randomBytes(5000, 9);
        for (int i = 0; i < data.length; i++) {
            data[i] &= 0x1f;
        }
        final byte[] compressed = deflate(data, new Sink());
        int[] cuts = {0, 1, compressed.length / 2, compressed.length - 1};
        String[] names = {"no bytes", "1 byte", "half the bytes", "all but the last byte"};
        for (int i = 0; i < cuts.length; i++) {
            final int cut = cuts[i];
            expect("cut to " + names[i] + ", from a range", new Action() {
                public void run() throws IOException {
                    readAll(overRange(compressed, 0, cut), 5000);
                }
            });
            expect("the same from a source", new Action() {
                public void run() throws IOException {
                    byte[] part = new byte[cut];
                    System.arraycopy(compressed, 0, part, 0, cut);
                    readAll(new InflaterInputStream(new Source(part, 100)), 5000);
                }
            });
        }
        final byte[] reserved = new byte[compressed.length];
        System.arraycopy(compressed, 0, reserved, 0, compressed.length);
        reserved[0] |= 0x06;
        expect("a block of the reserved type", new Action() {
            public void run() throws IOException {
                readAll(overRange(reserved, 0, reserved.length), 5000);
            }
        });
        // Every flipped bit ends: in an exception, other data or the same.
        int ended = 0;
        for (int bit = 0; bit < compressed.length * 8; bit += 53) {
            byte[] flipped = new byte[compressed.length];
            System.arraycopy(compressed, 0, flipped, 0, compressed.length);
            flipped[bit / 8] ^= (byte) (1 << (bit % 8));
            try {
                readAll(overRange(flipped, 0, flipped.length), 5000);
            } catch (IOException e) {
                if (!"inflate failed".equals(e.getMessage())) {
                    System.out.println("flip " + bit + ": " + e.getMessage());
                }
            }
            ended++;
        }
        System.out.println("flipped streams that ended: " + (ended == (compressed.length * 8 + 52) / 53));
    }

    static void ranges() throws IOException {
        final byte[] bytes = new byte[10];
        final InflaterInputStream in = new InflaterInputStream();
        final DeflaterOutputStream out = new DeflaterOutputStream(new Sink());
        int[][] cases = {{-1, 2}, {0, 11}, {8, 3}, {0, -1}, {11, 0}};
        for (int i = 0; i < cases.length; i++) {
            final int offset = cases[i][0];
            final int length = cases[i][1];
            String range = "(" + offset + ", " + length + ")";
            expect("init " + range, new Action() {
                public void run() throws IOException {
                    in.init(bytes, offset, length);
                }
            });
            expect("read " + range, new Action() {
                public void run() throws IOException {
                    in.read(bytes, offset, length);
                }
            });
            expect("write " + range, new Action() {
                public void run() throws IOException {
                    out.write(bytes, offset, length);
                }
            });
            expect("crc32 " + range, new Action() {
                public void run() {
                    ZipArchive.crc32(bytes, offset, length);
                }
            });
        }
        expect("init over null", new Action() {
            public void run() throws IOException {
                in.init(null, 0, 0);
            }
        });
        expect("crc32 of null", new Action() {
            public void run() {
                ZipArchive.crc32(null, 0, 0);
            }
        });
        expect("an inflater without a source", new Action() {
            public void run() throws IOException {
                new InflaterInputStream(null);
            }
        });
        expect("a deflater without a target", new Action() {
            public void run() throws IOException {
                new DeflaterOutputStream(null);
            }
        });
        expect("seek of a deflater", new Action() {
            public void run() throws IOException {
                out.seek(0);
            }
        });
        expect("setLength of a deflater", new Action() {
            public void run() throws IOException {
                out.setLength(0);
            }
        });
        out.close();
    }

    static void crcs() {
        byte[] digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
        System.out.println("crc32 of 123456789: " + Integer.toHexString(ZipArchive.crc32(digits, 0, 9)));
        System.out.println("crc32 of nothing: " + ZipArchive.crc32(digits, 9, 0));
        byte[] padded = {0, 'a', 'b', 'c', 0};
        System.out.println("crc32 of abc inside: " + Integer.toHexString(ZipArchive.crc32(padded, 1, 3)));
    }

    // Streams dropped open: the collector ends their zlib streams.
    static void dropped() throws IOException {
        byte[] compressed = deflate(randomBytes(2000, 4), new Sink());
        for (int i = 0; i < 100; i++) {
            InflaterInputStream in = overRange(compressed, 0, compressed.length);
            in.read(new byte[500], 0, 500);
            DeflaterOutputStream out = new DeflaterOutputStream(new Sink());
            out.write(compressed, 0, 100);
        }
        System.gc();
        System.out.println("200 streams dropped open and collected");
    }

    public void run() {
        try {
            jarMember();
            roundTrips(System.getProperty("ZipStreams.dump") != null);
            edges();
            damage();
            ranges();
            crcs();
            dropped();
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
    }
}
