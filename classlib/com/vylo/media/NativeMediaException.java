package com.vylo.media;

// The media layer's own failure. It never leaves the media classes: the
// player and Manager turn it into MediaException.
public class NativeMediaException extends Exception {
    public NativeMediaException() {
    }

    public NativeMediaException(String message) {
        super(message);
    }

    // A parser's format error or a read failure, with its message.
    static NativeMediaException from(Exception e) {
        return new NativeMediaException(e.getMessage());
    }
}
