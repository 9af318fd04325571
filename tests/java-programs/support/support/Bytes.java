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
}
