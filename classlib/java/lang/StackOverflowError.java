package java.lang;

public class StackOverflowError extends OutOfMemoryError {
    public StackOverflowError() {
    }

    public StackOverflowError(String message) {
        super(message);
    }
}
