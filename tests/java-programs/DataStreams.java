import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

// Every primitive type and modified UTF-8 String written by the data output
// stream, its bytes, and what the data input stream reads back; then the
// byte sequences reading refuses.
public class DataStreams implements Runnable {
    private static final String[] TYPES = {"boolean", "byte", "short", "char", "int", "long"};
    private static final long[] VALUES = {0, 1, -1, 127, 128, 255, 0x7fff, 0x8000, 0xffff, 0x12345678,
        Integer.MIN_VALUE, Long.MIN_VALUE, Long.MAX_VALUE, 0x123456789abcdef0L};
    private static final double[] REALS = {0.0, -0.0, 1.5, -1e30, 3.4028235e38, 1.4e-45, 4.9e-324,
        1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, Double.longBitsToDouble(0x7ff0000000000001L),
        Double.longBitsToDouble(0xfff8000000000123L)};

    private static String hex(byte[] b, int from, int to) {
        StringBuffer s = new StringBuffer();
        for (int i = from; i < to; i++) {
            if (i > from) {
                s.append(' ');
            }
            s.append(Integer.toHexString((b[i] & 0xff) + 0x100).substring(1).toUpperCase());
        }
        return s.toString();
    }

    private static String hex(byte[] b) {
        return hex(b, 0, b.length);
    }

    // "00 01 C3" as bytes.
    private static byte[] bytes(String hex) {
        byte[] b = new byte[(hex.length() + 1) / 3];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(hex.substring(3 * i, 3 * i + 2), 16);
        }
        return b;
    }

    private static DataInputStream input(byte[] b) {
        return new DataInputStream(new ByteArrayInputStream(b));
    }

    private static void write(DataOutputStream out, int type, long v) throws IOException {
        switch (type) {
        case 0: out.writeBoolean(v != 0); break;
        case 1: out.writeByte((int) v); break;
        case 2: out.writeShort((int) v); break;
        case 3: out.writeChar((int) v); break;
        case 4: out.writeInt((int) v); break;
        default: out.writeLong(v); break;
        }
    }

    private static String read(DataInputStream in, int type) throws IOException {
        switch (type) {
        case 0: return String.valueOf(in.readBoolean());
        case 1: return in.readByte() + "/" + in.readUnsignedByte();
        case 2: return in.readShort() + "/" + in.readUnsignedShort();
        case 3: return String.valueOf((int) in.readChar());
        case 4: return String.valueOf(in.readInt());
        default: return String.valueOf(in.readLong());
        }
    }

    // Each value written once for the signed and once for the unsigned read.
    private static void primitives() throws IOException {
        for (int type = 0; type < TYPES.length; type++) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            DataOutputStream out = new DataOutputStream(bytes);
            StringBuffer written = new StringBuffer();
            for (int i = 0; i < VALUES.length; i++) {
                int before = bytes.size();
                write(out, type, VALUES[i]);
                written.append(i == 0 ? "" : " | ").append(hex(bytes.toByteArray(), before, bytes.size()));
                if (type == 1 || type == 2) {
                    write(out, type, VALUES[i]);
                }
            }
            System.out.println(TYPES[type] + ": " + written);
            DataInputStream in = input(bytes.toByteArray());
            StringBuffer back = new StringBuffer();
            for (int i = 0; i < VALUES.length; i++) {
                back.append(i == 0 ? "" : " ").append(read(in, type));
            }
            System.out.println(TYPES[type] + " read back: " + back + ", left " + in.available());
        }
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        for (int i = 0; i < REALS.length; i++) {
            out.writeFloat((float) REALS[i]);
            out.writeDouble(REALS[i]);
        }
        byte[] b = bytes.toByteArray();
        DataInputStream in = input(b);
        for (int i = 0; i < REALS.length; i++) {
            float f = in.readFloat();
            double d = in.readDouble();
            System.out.println("float/double " + REALS[i] + ": " + hex(b, 12 * i, 12 * i + 4) + " | "
                    + hex(b, 12 * i + 4, 12 * i + 12) + " read back " + f + " " + d);
        }
        out.writeChars("A\u00e9\u20ac\ud83d");
        b = bytes.toByteArray();
        System.out.println("writeChars: " + hex(b, 12 * REALS.length, b.length));
        System.out.println("readLong of 00 00 00 01 FF FF FF FF: 0x"
                + Long.toString(input(bytes("00 00 00 01 FF FF FF FF")).readLong(), 16));
    }

    private static final String[] TEXTS = {"", "\u0000", "abc", "\u007f\u0080\u07ff\u0800\uffff",
        "\ud83d\ude00", "caf\u00e9 \u20ac1"};

    private static void strings() throws IOException {
        for (int i = 0; i < TEXTS.length; i++) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            new DataOutputStream(bytes).writeUTF(TEXTS[i]);
            byte[] b = bytes.toByteArray();
            String back = input(b).readUTF();
            System.out.println("writeUTF " + i + ": " + hex(b) + ", read back equal " + back.equals(TEXTS[i]));
        }
        for (int n = 21845; n <= 21846; n++) {
            char[] chars = new char[n];
            for (int i = 0; i < n; i++) {
                chars[i] = '\u0800';
            }
            String s = new String(chars);
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            try {
                new DataOutputStream(bytes).writeUTF(s);
                byte[] b = bytes.toByteArray();
                boolean pattern = true;
                for (int i = 2; i < b.length; i += 3) {
                    pattern &= b[i] == (byte) 0xe0 && b[i + 1] == (byte) 0xa0 && b[i + 2] == (byte) 0x80;
                }
                System.out.println(n + " chars U+0800: " + b.length + " bytes, " + hex(b, 0, 5) + " ..., all E0 A0 80 "
                        + pattern + ", read back equal " + input(b).readUTF().equals(s));
            } catch (IOException e) {
                System.out.println(n + " chars U+0800: " + e.getClass().getName() + ", " + bytes.size() + " bytes written");
            }
        }
    }

    // What reading gives for each byte sequence.
    private static final String[] READS = {"00 01 80", "00 01 C3", "00 02 C3", "00 02 C1 81", "00 02 C0 80",
        "00 03 E0 80 80", "00 01 F0", "00 02 C3 41", "00 03 E2 82 41", "00 03 E2 82", "00 01 41 42", "00"};

    private static void reads() {
        for (int i = 0; i < READS.length; i++) {
            DataInputStream in = input(bytes(READS[i]));
            try {
                String s = in.readUTF();
                StringBuffer codes = new StringBuffer();
                for (int j = 0; j < s.length(); j++) {
                    codes.append(' ').append(Integer.toHexString(s.charAt(j)));
                }
                System.out.println("readUTF " + READS[i] + ":" + codes + ", left " + in.available());
            } catch (IOException e) {
                System.out.println("readUTF " + READS[i] + ": " + e.getClass().getName());
            }
        }
        String[] shortReads = {"readInt", "readLong", "readShort", "readChar", "readBoolean", "readFully 4",
            "readFully -1", "skipBytes 5"};
        for (int i = 0; i < shortReads.length; i++) {
            ByteArrayInputStream source = new ByteArrayInputStream(bytes("0A 0B 0C"));
            DataInputStream in = new DataInputStream(source);
            String result;
            try {
                switch (i) {
                case 0: result = "" + in.readInt(); break;
                case 1: result = "" + in.readLong(); break;
                case 2: in.readByte(); in.readByte(); result = "" + in.readShort(); break;
                case 3: in.readUnsignedShort(); result = "" + (int) in.readChar(); break;
                case 4: in.skipBytes(3); result = "" + in.readBoolean(); break;
                case 5: in.readFully(new byte[4]); result = "read"; break;
                case 6: in.readFully(new byte[4], 0, -1); result = "read"; break;
                default: result = "" + in.skipBytes(5); break;
                }
            } catch (IOException e) {
                result = e.getClass().getName();
            } catch (RuntimeException e) {
                result = e.getClass().getName();
            }
            System.out.println(shortReads[i] + " on 3 bytes: " + result + ", left " + source.available());
        }
    }

    public void run() {
        try {
            primitives();
            strings();
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
        reads();
    }
}
