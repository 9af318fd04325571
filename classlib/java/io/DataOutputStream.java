package java.io;

// Big-endian primitive values and modified UTF-8 Strings onto a stream; no
// buffering and no count of its own.
public class DataOutputStream extends OutputStream implements DataOutput {
    protected OutputStream out;

    public DataOutputStream(OutputStream out) {
        this.out = out;
    }

    public void write(int b) throws IOException {
        out.write(b);
    }

    public void write(byte[] b, int off, int len) throws IOException {
        out.write(b, off, len);
    }

    public void flush() throws IOException {
        out.flush();
    }

    public void close() throws IOException {
        out.close();
    }

    public final void writeBoolean(boolean v) throws IOException {
        write(v ? 1 : 0);
    }

    public final void writeByte(int v) throws IOException {
        write(v);
    }

    public final void writeShort(int v) throws IOException {
        write(v >>> 8);
        write(v);
    }

    public final void writeChar(int v) throws IOException {
        write(v >>> 8);
        write(v);
    }

    public final void writeInt(int v) throws IOException {
        write(v >>> 24);
        write(v >>> 16);
        write(v >>> 8);
        write(v);
    }

    public final void writeLong(long v) throws IOException {
        writeInt((int) (v >>> 32));
        writeInt((int) v);
    }

    public final void writeFloat(float v) throws IOException {
        writeInt(Float.floatToIntBits(v));
    }

    public final void writeDouble(double v) throws IOException {
        writeLong(Double.doubleToLongBits(v));
    }

    public final void writeChars(String s) throws IOException {
        int n = s.length();
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            out.write(c >>> 8);
            out.write(c);
        }
    }

    public final void writeUTF(String str) throws IOException {
        writeUTF(str, this);
    }

    // The 16-bit byte count and the modified UTF-8 bytes in one write; a
    // String whose bytes would not fit the count is refused before any byte
    // is written. Returns the number of bytes written.
    public static int writeUTF(String str, DataOutput out) throws IOException {
        if (str == null) {
            throw new NullPointerException();
        }
        char[] chars = str.toCharArray();
        int n = 0;
        for (int i = 0; i < chars.length; i++) {
            char c = chars[i];
            n += c >= 0x0001 && c <= 0x007f ? 1 : c > 0x07ff ? 3 : 2;
        }
        if (n > 65535) {
            throw new UTFDataFormatException();
        }
        byte[] bytes = new byte[n + 2];
        bytes[0] = (byte) (n >>> 8);
        bytes[1] = (byte) n;
        int j = 2;
        for (int i = 0; i < chars.length; i++) {
            char c = chars[i];
            if (c >= 0x0001 && c <= 0x007f) {
                bytes[j++] = (byte) c;
            } else if (c > 0x07ff) {
                bytes[j++] = (byte) (0xe0 | c >> 12);
                bytes[j++] = (byte) (0x80 | (c >> 6 & 0x3f));
                bytes[j++] = (byte) (0x80 | (c & 0x3f));
            } else {
                bytes[j++] = (byte) (0xc0 | c >> 6);
                bytes[j++] = (byte) (0x80 | (c & 0x3f));
            }
        }
        out.write(bytes);
        return n + 2;
    }
}
