package java.lang;

public class Throwable {
    // Return-address chunks recorded by the allocator, read by printStackTrace.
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

    public native void printStackTrace();
}
