package java.io;

// Big-endian primitive values and modified UTF-8 Strings from a stream; no
// buffering and no count of its own.
public class DataInputStream extends InputStream implements DataInput {
    protected InputStream in;

    public DataInputStream(InputStream in) {
        this.in = in;
    }

    public int read() throws IOException {
        return in.read();
    }

    public final int read(byte[] b) throws IOException {
        return in.read(b, 0, b.length);
    }

    public final int read(byte[] b, int off, int len) throws IOException {
        return in.read(b, off, len);
    }

    public final void readFully(byte[] b) throws IOException {
        readFully(b, 0, b.length);
    }

    public final void readFully(byte[] b, int off, int len) throws IOException {
        if (len < 0) {
            throw new IndexOutOfBoundsException();
        }
        int done = 0;
        while (done < len) {
            int n = in.read(b, off + done, len - done);
            if (n < 0) {
                throw new EOFException();
            }
            done += n;
        }
    }

    public final int skipBytes(int n) throws IOException {
        int done = 0;
        while (done < n) {
            long k = in.skip(n - done);
            if (k <= 0) {
                break;
            }
            done += (int) k;
        }
        return done;
    }

    private int nextByte() throws IOException {
        int b = in.read();
        if (b < 0) {
            throw new EOFException();
        }
        return b;
    }

    public final boolean readBoolean() throws IOException {
        return nextByte() != 0;
    }

    public final byte readByte() throws IOException {
        return (byte) nextByte();
    }

    public final int readUnsignedByte() throws IOException {
        return nextByte();
    }

    public final short readShort() throws IOException {
        return (short) readUnsignedShort();
    }

    public final int readUnsignedShort() throws IOException {
        int b1 = in.read();
        int b2 = in.read();
        if ((b1 | b2) < 0) {
            throw new EOFException();
        }
        return (b1 << 8) + b2;
    }

    public final char readChar() throws IOException {
        return (char) readUnsignedShort();
    }

    public final int readInt() throws IOException {
        int b1 = in.read();
        int b2 = in.read();
        int b3 = in.read();
        int b4 = in.read();
        if ((b1 | b2 | b3 | b4) < 0) {
            throw new EOFException();
        }
        return (b1 << 24) + (b2 << 16) + (b3 << 8) + b4;
    }

    public final long readLong() throws IOException {
        return ((long) readInt() << 32) + (readInt() & 0xFFFFFFFFL);
    }

    public final float readFloat() throws IOException {
        return Float.intBitsToFloat(readInt());
    }

    public final double readDouble() throws IOException {
        return Double.longBitsToDouble(readLong());
    }

    public final String readUTF() throws IOException {
        return readUTF(this);
    }

    // A 16-bit byte count, then that many bytes of modified UTF-8. Overlong
    // forms decode like any other; a sequence that is cut short or starts
    // with a continuation byte is refused.
    public static final String readUTF(DataInput in) throws IOException {
        int n = in.readUnsignedShort();
        StringBuffer chars = new StringBuffer(n);
        byte[] bytes = new byte[n];
        in.readFully(bytes, 0, n);
        int i = 0;
        while (i < n) {
            int c = bytes[i] & 0xff;
            switch (c >> 4) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
                chars.append((char) c);
                i++;
                break;
            case 12: case 13: {
                if (i + 2 > n) {
                    throw new UTFDataFormatException();
                }
                int b2 = bytes[i + 1];
                if ((b2 & 0xc0) != 0x80) {
                    throw new UTFDataFormatException();
                }
                chars.append((char) ((c & 0x1f) << 6 | (b2 & 0x3f)));
                i += 2;
                break;
            }
            case 14: {
                if (i + 3 > n) {
                    throw new UTFDataFormatException();
                }
                int b2 = bytes[i + 1];
                int b3 = bytes[i + 2];
                if ((b2 & 0xc0) != 0x80 || (b3 & 0xc0) != 0x80) {
                    throw new UTFDataFormatException();
                }
                chars.append((char) ((c & 0x0f) << 12 | (b2 & 0x3f) << 6 | (b3 & 0x3f)));
                i += 3;
                break;
            }
            default:
                throw new UTFDataFormatException();
            }
        }
        return new String(chars);
    }

    public long skip(long n) throws IOException {
        return in.skip(n);
    }

    public int available() throws IOException {
        return in.available();
    }

    public void close() throws IOException {
        in.close();
    }

    public synchronized void mark(int readlimit) {
        in.mark(readlimit);
    }

    public synchronized void reset() throws IOException {
        in.reset();
    }

    public boolean markSupported() {
        return in.markSupported();
    }
}
