package java.lang;

import java.io.PrintStream;

import com.vylo.io.NullOutputStream;
import com.vylo.lang.ImeiPropertyProvider;
import com.vylo.vm.VM;

public final class System {
    // Both start on one stream that drops everything; the console stream's
    // initialiser points them at the console.
    public static final PrintStream out;
    public static final PrintStream err;

    static {
        PrintStream none = new PrintStream(new NullOutputStream());
        out = none;
        err = none;
        String.initDefaultEncoding();
    }

    private System() {
    }

    public static native long currentTimeMillis();

    public static native void arraycopy(Object src, int srcPos, Object dst, int dstPos, int length);

    public static native int identityHashCode(Object obj);

    public static native void gc();

    // Only trusted code ends the run: an application's untrusted context is refused.
    public static void exit(int status) {
        com.vylo.midp.MIDletMap context = com.vylo.midp.MIDletMap.current();
        if (context != null && (context.trustFlags() & com.vylo.midp.MIDletMap.TRUSTED) == 0) {
            throw new SecurityException();
        }
        VM.exit(status);
    }

    // The host's store first, then the ROM's property table, then the
    // device-identity provider when one is installed.
    public static String getProperty(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        if (key.length() == 0) {
            throw new IllegalArgumentException();
        }
        String value = VM.getHostProperty(key);
        if (value == null) {
            value = VM.getRomProperty(key);
        }
        if (value == null) {
            ImeiPropertyProvider provider = VM.propertyProvider();
            if (provider != null) {
                value = provider.getProperty(key);
            }
        }
        return value;
    }
}
