package support;

// Byte-array checks the test programs share.
public final class Bytes {
    private Bytes() {
    }

    public static boolean same(byte[] a, byte[] b) {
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

    // length bytes of a pseudo-random pattern fixed by id and seed, so that
    // a record can be written in one process and checked in another.
    public static byte[] pattern(int id, int seed, int length) {
        byte[] b = new byte[length];
        int x = id * 31 + seed;
        for (int i = 0; i < length; i++) {
            x = x * 1103515245 + 12345;
            b[i] = (byte) (x >>> 16);
        }
        return b;
    }
}
