import java.io.DataInput;
import java.io.DataOutput;
import java.io.EOFException;
import java.io.IOException;
import java.io.UnsupportedEncodingException;

import com.vylo.io.CharConv;

// The converters themselves: UTF-8 and ISO-8859-1 over whole ranges, where
// this runtime cuts malformed input short instead of replacing it, the
// lookup by name with its cache and mapping properties (CharConverters.args
// maps LATIN to the UTF-8 class and PLAIN to a class that is no converter),
// String's named conversions, and the converters' streaming forms over a
// DataInput and a DataOutput.
public class CharConverters implements Runnable {
    // Bytes from an array through readFully, and into a buffer through
    // write; the other methods of the interfaces are never called.
    static final class Data implements DataInput, DataOutput {
        final byte[] in;
        int pos;
        final StringBuffer out = new StringBuffer();

        Data(String hex) {
            in = bytes(hex);
        }

        public void readFully(byte[] b, int off, int len) throws IOException {
            if (len > in.length - pos) {
                throw new EOFException();
            }
            System.arraycopy(in, pos, b, off, len);
            pos += len;
        }

        public void write(int b) {
            out.append(out.length() > 0 ? " " : "").append(Integer.toHexString((b & 0xff) + 0x100).substring(1));
        }

        public void write(byte[] b, int off, int len) {
            out.append(out.length() > 0 ? " [" : "[");
            for (int i = 0; i < len; i++) {
                out.append(i > 0 ? " " : "").append(Integer.toHexString((b[off + i] & 0xff) + 0x100).substring(1));
            }
            out.append(']');
        }

        private static IOException unused() {
            return new IOException("unused");
        }

        public void readFully(byte[] b) throws IOException { throw unused(); }
        public int skipBytes(int n) throws IOException { throw unused(); }
        public boolean readBoolean() throws IOException { throw unused(); }
        public byte readByte() throws IOException { throw unused(); }
        public int readUnsignedByte() throws IOException { throw unused(); }
        public short readShort() throws IOException { throw unused(); }
        public int readUnsignedShort() throws IOException { throw unused(); }
        public char readChar() throws IOException { throw unused(); }
        public int readInt() throws IOException { throw unused(); }
        public long readLong() throws IOException { throw unused(); }
        public float readFloat() throws IOException { throw unused(); }
        public double readDouble() throws IOException { throw unused(); }
        public String readUTF() throws IOException { throw unused(); }
        public void write(byte[] b) throws IOException { throw unused(); }
        public void writeBoolean(boolean v) throws IOException { throw unused(); }
        public void writeByte(int v) throws IOException { throw unused(); }
        public void writeShort(int v) throws IOException { throw unused(); }
        public void writeChar(int v) throws IOException { throw unused(); }
        public void writeInt(int v) throws IOException { throw unused(); }
        public void writeLong(long v) throws IOException { throw unused(); }
        public void writeFloat(float v) throws IOException { throw unused(); }
        public void writeDouble(double v) throws IOException { throw unused(); }
        public void writeChars(String s) throws IOException { throw unused(); }
        public void writeUTF(String s) throws IOException { throw unused(); }
    }

    // bytes to decode as UTF-8
    private static final String[] DECODE = {
        "f0 9f 98 80", "e2 82", "c3 28 41 42", "41 42 c3 28 41 42", "41 e2 82", "41 80", "80 41 42 43 44", "ff",
        "c0 80", "e0 80 80", "f4 8f bf bf", "f4 90 80 80", "41 f0 9f 98", "e2 82 ac 41 42 43 44"};

    // chars to encode as UTF-8, then whether a 0 byte follows
    private static final Object[][] ENCODE = {
        {"\ud83d\ude00", Boolean.FALSE}, {"\ud83d", Boolean.FALSE}, {"\ude00", Boolean.FALSE},
        {"\u20ac", Boolean.TRUE}, {"\ud83dA", Boolean.FALSE}, {"A\ud83d", Boolean.TRUE},
        {"\ude00\ud83d\ude00", Boolean.FALSE}, {"", Boolean.TRUE}, {"\u0000\u07ff\u0800\uffff", Boolean.FALSE}};

    public void run() {
        try {
            CharConv utf8 = CharConv.getConverter("UTF-8");
            for (int i = 0; i < DECODE.length; i++) {
                byte[] b = bytes(DECODE[i]);
                say("decode <" + DECODE[i] + "> " + chars(utf8.bytesToChars(b, 0, b.length)));
            }
            for (int i = 0; i < ENCODE.length; i++) {
                char[] c = ((String) ENCODE[i][0]).toCharArray();
                boolean nul = ((Boolean) ENCODE[i][1]).booleanValue();
                say("encode " + chars(c) + (nul ? " with 0 " : " ") + hex(utf8.charsToBytes(c, 0, c.length, nul)));
            }
            char[] mid = "x\u00e9\u20acy".toCharArray();
            byte[] some = bytes("41 c3 a9 42");
            say("ranges " + hex(utf8.charsToBytes(mid, 1, 2, false)) + " " + chars(utf8.bytesToChars(some, 1, 2)));
            CharConv latin1 = CharConv.getConverter("ISO-8859-1");
            say("latin1 " + hex(latin1.charsToBytes("\u0100B\u00ff".toCharArray(), 0, 3, true)) + " "
                    + chars(latin1.bytesToChars(bytes("ff 41 80"), 0, 3)));
            say("range errors " + decodeFails(utf8, new byte[2], -1, 1) + " " + decodeFails(utf8, new byte[2], 1, 2)
                    + " " + decodeFails(latin1, null, 0, 0) + " " + decodeFails(latin1, new byte[2], 2, -1) + " "
                    + encodeFails(utf8, new char[3], 2, 2) + " " + encodeFails(latin1, new char[3], -1, 0));
            lookups(utf8, latin1);
            strings();
            dataStreams(utf8, latin1);
        } catch (IOException e) {
            say("failed: " + e);
        }
    }

    private static void lookups(CharConv utf8, CharConv latin1) throws UnsupportedEncodingException {
        String[] names = {"utf-8", "UTF_8", "Utf8", "us-ascii", "ISO8859_1", "iso-8859-1", "latin", null};
        StringBuffer found = new StringBuffer("lookup");
        for (int i = 0; i < names.length; i++) {
            CharConv c = CharConv.getConverter(names[i]);
            found.append(' ').append(names[i]).append('=')
                    .append(c == utf8 ? "utf8" : c == latin1 ? "latin1" : c.getClass().getName());
        }
        say(found.toString());
        say("classes " + utf8.getClass().getName() + " " + latin1.getClass().getName() + " default "
                + (CharConv.getDefaultConverter() == latin1));
        say("normalized " + CharConv.normalizeName("utf-8") + " " + CharConv.normalizeName("us_ascii") + " "
                + CharConv.normalizeName("Iso-8859_1") + " " + CharConv.normalizeName("ab-c_d") + " "
                + CharConv.normalizeName(null));
        say("ABC " + lookupFails("ABC") + "; abc " + lookupFails("a-b-c") + "; plain " + lookupFails("plain"));
    }

    private static void strings() throws UnsupportedEncodingException {
        String rom = "\u00e9\u20ac\ud83d\ude00";
        String heap = new StringBuffer(rom).toString();
        byte[] b = rom.getBytes("UTF-8");
        say("string bytes " + hex(b) + " heap " + hex(heap.getBytes("utf8")) + " part " + hex(rom.substring(1, 2).getBytes("UTF-8"))
                + " empty " + hex(new String().getBytes("UTF-8")));
        say("string from " + chars(new String(b, "UTF-8").toCharArray()) + " range "
                + chars(new String(b, 2, 3, "Utf-8").toCharArray()) + " latin1 " + chars(new String(b, 0, 2, "US-ASCII").toCharArray()));
        say("string errors " + stringFails(0) + " " + stringFails(1) + " " + stringFails(2) + " " + stringFails(3) + " "
                + stringFails(4) + " " + stringFails(5));
    }

    private static void dataStreams(CharConv utf8, CharConv latin1) throws IOException {
        Data d = new Data("41 c3 a9 f0 9f 98 80 e2 82 ac");
        byte[] buf = new byte[512];
        char[] c = new char[4];
        StringBuffer seen = new StringBuffer("data in, utf-8:");
        for (int i = 0; i < 5; i++) {
            utf8.read(c, 0, 1, null, d, buf);
            seen.append(' ').append(Integer.toHexString(c[0])).append('@').append(d.pos);
        }
        seen.append(" then ").append(readFails(utf8, c, d, buf));
        say(seen.toString());
        d = new Data("41 c3 a9 ff");
        int n = latin1.read(c, 0, 4, null, d, buf);
        say("data in, latin1: " + n + " " + chars(c) + " then " + readFails(latin1, c, d, buf));
        d = new Data("");
        buf = new byte[512];
        utf8.write("A\ud83d".toCharArray(), 0, 2, null, d, buf);
        utf8.write("\ude00\u00e9\ud83d".toCharArray(), 0, 3, null, d, buf);
        utf8.finish(null, d, buf[buf.length - 1] != 0);
        latin1.write("\u00e9\u0100".toCharArray(), 0, 2, null, d, buf);
        latin1.finish(null, d, true);
        say("data out: " + d.out);
    }

    private static String readFails(CharConv conv, char[] c, Data d, byte[] buf) {
        try {
            return "" + conv.read(c, 0, 1, null, d, buf);
        } catch (IOException e) {
            return shortName(e);
        }
    }

    private static String stringFails(int which) {
        byte[] b = {0x41, 0x42};
        try {
            switch (which) {
                case 0: "x".getBytes(null); break;
                case 1: new String(b, null); break;
                case 2: "x".getBytes("ABC"); break;
                case 3: new String(b, "ABC"); break;
                case 4: new String(b, -1, 2, "UTF-8"); break;
                default: new String(b, -1, 2, "ISO-8859-1"); break;
            }
            return "-";
        } catch (Exception e) {
            return shortName(e) + (e.getMessage() != null ? "(" + e.getMessage() + ")" : "");
        }
    }

    private static String lookupFails(String name) {
        try {
            return CharConv.getConverter(name).getClass().getName();
        } catch (Exception e) {
            return shortName(e) + " " + e.getMessage();
        }
    }

    private static String decodeFails(CharConv c, byte[] b, int off, int len) {
        try {
            return chars(c.bytesToChars(b, off, len));
        } catch (RuntimeException e) {
            return shortName(e);
        }
    }

    private static String encodeFails(CharConv c, char[] chars, int off, int len) {
        try {
            return hex(c.charsToBytes(chars, off, len, false));
        } catch (RuntimeException e) {
            return shortName(e);
        }
    }

    static String shortName(Throwable e) {
        String name = e.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1);
    }

    static byte[] bytes(String hex) {
        byte[] b = new byte[(hex.length() + 1) / 3];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(hex.substring(3 * i, 3 * i + 2), 16);
        }
        return b;
    }

    static String hex(byte[] b) {
        StringBuffer out = new StringBuffer("<");
        for (int i = 0; i < b.length; i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString((b[i] & 0xff) + 0x100).substring(1));
        }
        return out.append('>').toString();
    }

    static String chars(char[] c) {
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < c.length; i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString(c[i] + 0x10000).substring(1));
        }
        return out.append(']').toString();
    }

    private static void say(String s) {
        System.out.println(s);
    }
}
