package com.vylo.vm;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.io.IOUtil;

// The saved code image of a suite: a 28-byte header of seven big-endian
// words (magic, the writer's two build words, the expected word, two fixed
// words, the trailer's offset), deflated page groups, and a trailer that
// ends in the hash of the suite's classes it was compiled from
// (SuiteClassHash), a CRC-32 of everything after the header, and a seal:
// HMAC-SHA1 of every byte before it under a key the runtime keeps in its
// home, outside the files MIDlets reach. Only an image this runtime wrote
// for exactly the suite's classes is used.
public final class CodeImage {
    public static final int MAGIC = 0xCAFEB00B;
    public static final int HEADER_SIZE = 28;

    private CodeImage() {
    }

    // Checks the header; the trailer's offset.
    public static int readHeader(InputStream in, int expected) throws IOException {
        byte[] header = new byte[HEADER_SIZE];
        IOUtil.readFully(in, header, 0, HEADER_SIZE);
        return checkHeader(header, expected);
    }

    static int checkHeader(byte[] header, int expected) throws CodeImageException {
        if (word(header, 0) != MAGIC) {
            throw new CodeImageException(CodeImageException.BAD_MAGIC);
        }
        if (word(header, 4) != buildWord() || word(header, 8) != romRootTable()) {
            throw new CodeImageException(CodeImageException.OTHER_BUILD);
        }
        if (word(header, 12) != expected) {
            throw new CodeImageException(CodeImageException.OTHER_EXPECTED);
        }
        return word(header, 24);
    }

    // Loads a whole image read into memory: its classes, for the definer to
    // install. Everything in it is checked before any of it is used, its seal
    // and its binding to classHash (the suite's SuiteClassHash) first; an
    // image that fails is an IOException saying why, and leaves nothing in use.
    public static SuiteClassSource load(byte[] image, int expected, byte[] classHash) throws IOException {
        if (image.length < HEADER_SIZE) {
            throw new IOException("damaged: no whole header");
        }
        checkHeader(image, expected);
        String refusal = check(image, expected, classHash);
        if (refusal != null) {
            throw new IOException(refusal);
        }
        int count = acceptedCount();
        String[] names = new String[count];
        byte[][] bytes = new byte[count][];
        boolean taken = false;
        try {
            for (int i = 0; i < count; i++) {
                names[i] = acceptedName(i);
                bytes[i] = acceptedBytes(i);
            }
            taken = true;
        } finally {
            // The image's code stays for the install that follows.
            if (!taken) {
                dropClasses();
            }
        }
        return new ImageClassSource(names, bytes);
    }

    static int word(byte[] b, int at) {
        return (b[at] & 0xff) << 24 | (b[at + 1] & 0xff) << 16 | (b[at + 2] & 0xff) << 8 | (b[at + 3] & 0xff);
    }

    // The running machine's build words.
    public static native int buildWord();

    public static native int romRootTable();

    // Entries of the running machine's lock table.
    public static native int lockTableSize();

    // Checks the image's seal and class hash, then loads its pages into a
    // page cache of their own and gives them back: null when the image is
    // whole and could be installed, else why not.
    private static native String check(byte[] image, int expected, byte[] classHash);

    // The classes of the image check() accepted last, in their order.
    private static native int acceptedCount();

    private static native String acceptedName(int i);

    private static native byte[] acceptedBytes(int i);

    // Collects a class for writeImage; dropClasses forgets every one.
    static native void addClass(String name, byte[] bytes, int length);

    static native void dropClasses();

    // The saved code image of the classes added, which it forgets, bound to
    // classHash and sealed. After a run that recorded its code, the image
    // holds that code.
    static native byte[] writeImage(int expected, byte[] classHash);

    // Whether images can be sealed: the runtime's key exists or was just made.
    static native boolean keyReady();

    // Whether the image load() accepted holds its classes' code.
    static native boolean holdsCode();

    // Why the image writeImage made last holds its classes alone, though
    // their run made code; null when it holds the code.
    static native String codeLeftOut();

    // The run about to start records what its code names, for writeImage.
    static native void recordCode();

    // Once the image's classes are defined again: binds what its code names
    // and loads its pages; null, or why the code cannot be used.
    static native String loadCode();

    // Gives a class its saved code in place of translating it; null, or why not.
    static native String installClass(Class cls);

    // The loaded code becomes the running suite's; the saved state goes.
    static native void finishInstall();

    // A recording run keeps the failure of a class's own verification.
    static void noteVerifyFailure(Class cls, Throwable t) {
        int kind = t instanceof NoClassDefFoundError ? 2 : t instanceof Error ? 1 : 0;
        noteFailure(cls, kind, t.getMessage());
    }

    private static native void noteFailure(Class cls, int kind, String message);

    // What verifying the class gave when the image was written: null when
    // it verified, else the error it failed with.
    static Throwable verifyFailure(Class cls) {
        String saved = savedFailure(cls);
        if (saved == null) {
            return null;
        }
        char kind = saved.charAt(0);
        String message = kind == 'E' || kind == 'N' ? saved.substring(1) : null;
        return kind == 'N' || kind == 'n' ? (Throwable) new NoClassDefFoundError(message) : new Error(message);
    }

    private static native String savedFailure(Class cls);
}
