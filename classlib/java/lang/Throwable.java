package java.lang;

public class Throwable {
    // The return addresses (an int[]) recorded when it is made, read by printStackTrace.
    private Object backtrace;
    private String message;

    public Throwable() {
    }

    public Throwable(String message) {
        this.message = message;
    }

    public String getMessage() {
        return message;
    }

    public String toString() {
        String name = getClass().getName();
        return message == null ? name : name + ": " + message;
    }

    // The toString line, then one line per recorded frame, all under the
    // err stream's monitor so traces of different threads do not interleave.
    public void printStackTrace() {
        java.io.PrintStream err = System.err;
        if (err == null) {
            return;
        }
        synchronized (err) {
            err.println(toString());
            for (int i = 0;; i++) {
                String frame = frameName(i);
                if (frame == null) {
                    break;
                }
                if (frame.length() == 0) {
                    continue;
                }
                err.print("\tat ");
                err.println(frame);
            }
        }
    }

    // The method holding the i-th recorded return address, or null past the
    // last; empty for an address in no Java method (where the VM entered
    // Java), which the trace leaves out.
    private native String frameName(int i);
}
