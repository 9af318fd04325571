package com.vylo.vm;

// A code store or image loader reached its fixed limit: retrying with
// swapping cannot help, so the compile driver never retries after it.
public class CompilerOutOfMemoryError extends OutOfMemoryError {
    public CompilerOutOfMemoryError() {
    }

    public CompilerOutOfMemoryError(String message) {
        super(message);
    }
}
