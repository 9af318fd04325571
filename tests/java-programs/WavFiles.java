import com.vylo.media.MetadataItem;
import com.vylo.media.MetadataListener;
import com.vylo.media.WavFileParser;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// RIFF/WAVE files built here chunk by chunk: formats, durations, INFO
// metadata before and after the data, the PCM checks, damaged files one
// row each, durations and seeks past the 32-bit products, and the replay
// cache of one-pass streams against streams that go back by themselves.
public class WavFiles implements Runnable, MetadataListener {
    final StringBuffer items = new StringBuffer();

    public void addMetadataItem(MetadataItem item) {
        items.append(items.length() == 0 ? "" : ", ").append(item.toString());
    }

    static byte[] le(int value, int bytes) {
        byte[] b = new byte[bytes];
        for (int i = 0; i < bytes; i++) {
            b[i] = (byte) (value >> 8 * i);
        }
        return b;
    }

    static byte[] ascii(String s) {
        byte[] b = new byte[s.length()];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) s.charAt(i);
        }
        return b;
    }

    static byte[] cat(byte[][] parts) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        for (int i = 0; i < parts.length; i++) {
            out.write(parts[i], 0, parts[i].length);
        }
        return out.toByteArray();
    }

    // A chunk with its size field (declared may differ from the body) and
    // its pad byte when the body is odd.
    static byte[] chunk(String id, int declared, byte[] body) {
        return cat(new byte[][] {ascii(id), le(declared, 4), body, new byte[body.length & 1]});
    }

    static byte[] chunk(String id, byte[] body) {
        return chunk(id, body.length, body);
    }

    static byte[] fmt(int tag, int channels, int rate, int align, int bits) {
        return chunk("fmt ", cat(new byte[][] {le(tag, 2), le(channels, 2), le(rate, 4), le(rate * align, 4),
            le(align, 2), le(bits, 2)}));
    }

    static byte[] pcm16(int rate) {
        return fmt(1, 1, rate, 2, 16);
    }

    static byte[] data(int length) {
        byte[] body = new byte[length];
        for (int i = 0; i < length; i++) {
            body[i] = (byte) PatternStream.pattern(i);
        }
        return chunk("data", body);
    }

    static byte[] info(String[] entries) {
        byte[][] parts = new byte[entries.length / 2 + 1][];
        parts[0] = ascii("INFO");
        for (int i = 0; i < entries.length; i += 2) {
            parts[i / 2 + 1] = chunk(entries[i], ascii(entries[i + 1]));
        }
        return chunk("LIST", cat(parts));
    }

    static byte[] riff(byte[][] chunks) {
        byte[] body = cat(chunks);
        return cat(new byte[][] {ascii("RIFF"), le(body.length + 4, 4), ascii("WAVE"), body});
    }

    static byte[] extensible(int bits, int subFormat) {
        byte[] guidTail = {0x00, 0x00, 0x10, 0x00, (byte) 0x80, 0x00, 0x00, (byte) 0xAA, 0x00, 0x38, (byte) 0x9B, 0x71};
        return chunk("fmt ", cat(new byte[][] {le(0xFFFE, 2), le(2, 2), le(44100, 4), le(44100 * 2 * bits / 8, 4),
            le(2 * bits / 8, 2), le(bits, 2), le(22, 2), le(bits, 2), le(3, 4), le(subFormat, 4), guidTail}));
    }

    static final byte[] HEADER_44 = riff(new byte[][] {pcm16(11025), data(22050)});

    static Object[][] cases() {
        byte[] truncated = new byte[30];
        System.arraycopy(HEADER_44, 0, truncated, 0, 30);
        byte[] shortData = new byte[1000];
        System.arraycopy(HEADER_44, 0, shortData, 0, 1000);
        byte[] hugeRiff = riff(new byte[][] {pcm16(8000), data(100)});
        System.arraycopy(le(0x7FFFFFF0, 4), 0, hugeRiff, 4, 4);
        byte[] hugeData = riff(new byte[][] {pcm16(8000), chunk("data", 0x7FFFFFF0, new byte[64])});
        System.arraycopy(le(0x7FFFFFFC, 4), 0, hugeData, 4, 4);
        return new Object[][] {
            {"44-byte header, 22050 bytes at 11025 Hz mono 16-bit", HEADER_44},
            {"odd chunk skipped with its pad byte", riff(new byte[][] {chunk("junk", new byte[5]), pcm16(8000), data(800)})},
            {"LIST of another type skipped", riff(new byte[][] {pcm16(8000), chunk("LIST", ascii("adtlxxxx")), data(16)})},
            {"INFO before the data", riff(new byte[][] {info(new String[] {"INAM", "Night", "IART", "Ann", "ICRD",
                "2024", "ICOP", "(c) Ann", "ISFT", "sox"}), pcm16(8000), data(16)})},
            {"INFO after the data", riff(new byte[][] {pcm16(8000), data(16), info(new String[] {"INAM", "Tail"})})},
            {"odd data chunk, INFO behind its pad byte", riff(new byte[][] {fmt(1, 1, 8000, 1, 8), data(15),
                info(new String[] {"INAM", "Pad"})})},
            {"zero bytes between INFO entries", riff(new byte[][] {chunk("LIST", cat(new byte[][] {ascii("INFO"),
                new byte[3], chunk("IART", ascii("Zed")), new byte[2], chunk("INAM", ascii("Z"))})), pcm16(8000), data(4)})},
            {"8-bit stereo 48000 Hz", riff(new byte[][] {fmt(1, 2, 48000, 2, 8), data(96000)})},
            {"INFO texts ending in their zero bytes", riff(new byte[][] {chunk("LIST", cat(new byte[][] {ascii("INFO"),
                chunk("INAM", cat(new byte[][] {ascii("Night"), new byte[1]})), chunk("IART", cat(new byte[][] {
                ascii("Ann"), new byte[3]}))})), pcm16(8000), data(4)})},
            {"extensible PCM 16-bit", riff(new byte[][] {extensible(16, 1), data(400)})},
            {"extensible float 32-bit", riff(new byte[][] {extensible(32, 3), data(400)})},
            {"extensible without its extension", riff(new byte[][] {chunk("fmt ", cat(new byte[][] {le(0xFFFE, 2),
                le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2), le(0, 2)})), data(16)})},
            {"float (tag 3)", riff(new byte[][] {fmt(3, 1, 8000, 4, 32), data(16)})},
            {"mu-law (tag 7)", riff(new byte[][] {fmt(7, 1, 8000, 1, 8), data(16)})},
            {"IMA ADPCM (tag 0x11)", riff(new byte[][] {fmt(0x11, 1, 8000, 256, 4), data(16)})},
            {"MP3 (tag 0x55)", riff(new byte[][] {fmt(0x55, 2, 44100, 1, 0), data(16)})},
            {"3 channels", riff(new byte[][] {fmt(1, 3, 8000, 6, 16), data(16)})},
            {"0 channels", riff(new byte[][] {fmt(1, 0, 8000, 0, 16), data(16)})},
            {"24 bits", riff(new byte[][] {fmt(1, 1, 8000, 3, 24), data(16)})},
            {"sample rate 0", riff(new byte[][] {fmt(1, 1, 0, 2, 16), data(16)})},
            {"sample rate 96000", riff(new byte[][] {fmt(1, 1, 96000, 2, 16), data(16)})},
            {"block align 0", riff(new byte[][] {fmt(1, 1, 8000, 0, 16), data(16)})},
            {"block align 4 for mono 16-bit", riff(new byte[][] {fmt(1, 1, 8000, 4, 16), data(16)})},
            {"no RIFF", cat(new byte[][] {ascii("RIFX"), le(4, 4), ascii("WAVE")})},
            {"no WAVE", cat(new byte[][] {ascii("RIFF"), le(4, 4), ascii("AVI ")})},
            {"empty", new byte[0]},
            {"truncated in the format chunk", truncated},
            {"data before fmt", riff(new byte[][] {data(16), pcm16(8000)})},
            {"fmt of 14 bytes", riff(new byte[][] {chunk("fmt ", new byte[14]), data(16)})},
            {"two fmt chunks", riff(new byte[][] {pcm16(8000), pcm16(8000), data(16)})},
            {"two data chunks", riff(new byte[][] {pcm16(8000), data(16), data(16)})},
            {"no data", riff(new byte[][] {pcm16(8000)})},
            {"chunk past the RIFF end", riff(new byte[][] {chunk("junk", 1000, new byte[8]), pcm16(8000), data(4)})},
            {"chunk size 0xFFFFFFF0", riff(new byte[][] {chunk("junk", 0xFFFFFFF0, new byte[8]), pcm16(8000), data(4)})},
            {"RIFF size 0x7FFFFFF0 over a short file", hugeRiff},
            {"data size 0x7FFFFFF0 over 64 bytes", hugeData},
            {"file cut inside the data", shortData},
            {"INFO entry longer than its list", riff(new byte[][] {chunk("LIST", cat(new byte[][] {ascii("INFO"),
                ascii("INAM"), le(400, 4), ascii("abc")})), pcm16(8000), data(4)})},
            {"INFO list cut short", riff(new byte[][] {chunk("LIST", cat(new byte[][] {ascii("INFO"),
                ascii("INAM"), le(2, 4), ascii("ab"), ascii("IA")})), pcm16(8000), data(4)})},
            {"bad chunk after the data", riff(new byte[][] {pcm16(8000), data(8), chunk("junk", 500, new byte[4])})},
        };
    }

    String describe(byte[] file) {
        items.setLength(0);
        WavFileParser p = new WavFileParser();
        p.contentType = WavFileParser.CONTENT_TYPE;
        StringBuffer out = new StringBuffer();
        try {
            p.setStream(new ByteArrayInputStream(file), WavFileParser.CONTENT_TYPE, -1);
            p.setMetadataListener(this);
            p.reset();
            out.append(p.channels() + " ch, " + p.sampleRate() + " Hz, " + p.bitsPerSample() + " bits, data "
                    + p.dataLength() + " bytes at " + p.dataStart() + ", " + p.duration() + " ms");
            while (p.nextMetadata()) {
                // items arrive through addMetadataItem
            }
            p.seekTime(0);
            byte[] buffer = new byte[700];
            int total = 0;
            boolean pattern = true;
            for (int n; (n = p.read(buffer, 0, buffer.length)) > 0;) {
                for (int i = 0; i < n; i++) {
                    pattern &= (buffer[i] & 0xff) == PatternStream.pattern(total + i);
                }
                total += n;
            }
            out.append(", read " + total + (pattern ? "" : " (not the data's bytes)"));
        } catch (IllegalArgumentException e) {
            out.append(out.length() == 0 ? "" : "; ").append(e.getMessage());
        } catch (IOException e) {
            out.append(out.length() == 0 ? "" : "; ").append("IOException " + e.getMessage());
        }
        if (items.length() > 0) {
            out.append("; items: " + items);
        }
        return out.toString();
    }

    static int readAll(WavFileParser p) throws IOException {
        byte[] buffer = new byte[8192];
        int total = 0;
        for (int n; (n = p.read(buffer, 0, buffer.length)) > 0;) {
            total += n;
        }
        return total;
    }

    static WavFileParser over(InputStream in) throws IOException {
        WavFileParser p = new WavFileParser();
        p.contentType = WavFileParser.CONTENT_TYPE;
        p.setStream(in, WavFileParser.CONTENT_TYPE, -1);
        return p;
    }

    // Products past 32 bits: duration and seek position of long files.
    static void longFiles() throws IOException {
        int big = 0x7FFF0000;
        WavFileParser p = over(new PatternStream(PatternStream.wavHeader(2, 44100, 16, big), 4000000, true));
        System.out.println("stereo 44100 Hz 16-bit with 0x" + Integer.toHexString(big) + " data bytes: "
                + p.duration() + " ms");
        int[] times = {20000, 1000, 12001};
        for (int i = 0; i < times.length; i++) {
            p.seekTime(times[i]);
            byte[] four = new byte[4];
            p.read(four, 0, 4);
            long offset = p.position() - 4 - p.dataStart();
            boolean right = true;
            for (int k = 0; k < 4; k++) {
                right &= (four[k] & 0xff) == PatternStream.pattern(offset + k);
            }
            System.out.println("seekTime " + times[i] + " reads at data byte " + offset + (right ? "" : " (wrong bytes)"));
        }
    }

    // Seeks count whole frames of block align bytes at the sample rate: a
    // wrong byte-rate field in the header does not move them.
    static void byteRateIgnored() throws IOException {
        byte[] header = PatternStream.wavHeader(1, 8000, 16, 16000);
        header[28] = 1;
        header[29] = header[30] = header[31] = 0;
        WavFileParser p = over(new PatternStream(header, 16000, true));
        p.seekTime(500);
        System.out.println("byte rate field 1, seekTime(500) at data byte " + (p.position() - p.dataStart()) + ", duration "
                + p.duration() + " ms");
    }

    // 10 MB through a stream that goes back by itself: nothing is copied.
    // One-pass streams are copied up to the cap: below it they replay.
    static void replay() throws IOException {
        int tenMb = 10 * 1024 * 1024;
        WavFileParser p = over(new PatternStream(PatternStream.wavHeader(2, 44100, 16, tenMb), tenMb, true));
        System.out.println("10 MB over a seekable stream: read " + readAll(p) + ", again after seekTime(0) "
                + (p.seekTime(0) == 0 ? readAll(p) : -1));
        p = over(new PatternStream(PatternStream.wavHeader(1, 8000, 8, 100000), 100000, false));
        System.out.println("100 KB over a one-pass stream: read " + readAll(p) + ", again after seekTime(0) "
                + (p.seekTime(0) == 0 ? readAll(p) : -1));
        p = over(new PatternStream(PatternStream.wavHeader(2, 44100, 16, tenMb), tenMb, false));
        System.out.print("10 MB over a one-pass stream: read " + readAll(p));
        try {
            p.seekTime(0);
            System.out.println(", rewound");
        } catch (IOException e) {
            System.out.println(", rewind: IOException " + e.getMessage());
        }
    }

    public void run() {
        Object[][] cases = cases();
        for (int i = 0; i < cases.length; i++) {
            System.out.println(cases[i][0] + ": " + describe((byte[]) cases[i][1]));
        }
        try {
            longFiles();
            byteRateIgnored();
            replay();
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }

    // Generated content: a WAV header in front of patterned PCM bytes, as a
    // stream that can go back by itself (mark and reset) or as a one-pass
    // stream, without holding the bytes.
    static class PatternStream extends InputStream {
        final byte[] header;
        final long size;
        final boolean seekable;
        long at;
        long mark;

        PatternStream(byte[] header, long dataBytes, boolean seekable) {
            this.header = header;
            this.size = header.length + dataBytes;
            this.seekable = seekable;
        }

        // The PCM byte at offset i of the data.
        static int pattern(long i) {
            return (int) (i * 7 + (i >> 9)) & 0xff;
        }

        static byte[] wavHeader(int channels, int rate, int bits, int dataBytes) {
            int align = channels * bits / 8;
            byte[] h = new byte[44];
            put(h, 0, "RIFF");
            le(h, 4, 36 + dataBytes, 4);
            put(h, 8, "WAVE");
            put(h, 12, "fmt ");
            le(h, 16, 16, 4);
            le(h, 20, 1, 2);
            le(h, 22, channels, 2);
            le(h, 24, rate, 4);
            le(h, 28, rate * align, 4);
            le(h, 32, align, 2);
            le(h, 34, bits, 2);
            put(h, 36, "data");
            le(h, 40, dataBytes, 4);
            return h;
        }

        static void put(byte[] b, int at, String s) {
            for (int i = 0; i < s.length(); i++) {
                b[at + i] = (byte) s.charAt(i);
            }
        }

        static void le(byte[] b, int at, int value, int bytes) {
            for (int i = 0; i < bytes; i++) {
                b[at + i] = (byte) (value >> 8 * i);
            }
        }

        public int read() throws IOException {
            byte[] one = new byte[1];
            return read(one, 0, 1) == 1 ? one[0] & 0xff : -1;
        }

        public int read(byte[] b, int off, int len) throws IOException {
            if (at >= size) {
                return -1;
            }
            int n = (int) Math.min(len, size - at);
            for (int i = 0; i < n; i++, at++) {
                b[off + i] = (byte) (at < header.length ? header[(int) at] : pattern(at - header.length));
            }
            return n;
        }

        public long skip(long n) {
            long k = Math.max(0, Math.min(n, size - at));
            at += k;
            return k;
        }

        public boolean markSupported() {
            return seekable;
        }

        public synchronized void mark(int limit) {
            mark = at;
        }

        public synchronized void reset() throws IOException {
            if (!seekable) {
                throw new IOException("one pass only");
            }
            at = mark;
        }
    }
}
