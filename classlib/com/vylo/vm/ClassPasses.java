package com.vylo.vm;

// One compiler step on one class per call: defining a class from its class
// file, preparing, verifying and translating it into the code arena, and
// building its method tables. The loops over a suite's classes stay in
// Java, so other threads run between the steps. Every step throws the
// linking error of the class (an Error or NoClassDefFoundError with its
// message), or OutOfMemoryError when memory ran out.
public final class ClassPasses {
    // Class flags.
    public static final int ABSTRACT = 0x400;
    // The no-argument constructor is public.
    public static final int PUBLIC_CONSTRUCTOR = 0x4000;
    public static final int VERIFIED = 0x10000;
    public static final int PREPARING = 0x20000;
    public static final int PREPARED = 0x40000;
    public static final int COMPILED = 0x80000;
    public static final int DEFINED = 0x800000;
    public static final int ARRAY = 0x2000000;
    public static final int TABLES_BUILT = 0x40000000;

    // State words.
    public static final int REGISTERED = -3;
    public static final int FAILED_NO_MEMORY = -2;
    public static final int FAILED = -1;

    private ClassPasses() {
    }

    // The visible class of that name, or a placeholder registered for it.
    public static native Class findClass(String name);

    // Parses a class file into a placeholder and marks it defined.
    public static native void parse(Class cls, byte[] data);

    public static native int flags(Class cls);

    public static native void setFlags(Class cls, int flags);

    // 0 when usable, else REGISTERED, FAILED or FAILED_NO_MEMORY.
    public static native int state(Class cls);

    public static native String superName(Class cls);

    // The i-th interface named by the class file, null past the last.
    public static native String interfaceName(Class cls, int i);

    // Links superclass and interfaces; null entries of interfaces are dropped.
    public static native void setSupers(Class cls, Class superclass, Class[] interfaces);

    public static native void prepare(Class cls);

    public static native void verify(Class cls);

    public static native void compile(Class cls);

    public static native void buildMethodTables(Class cls);

    // Calls still waiting for code go to the error trap; the code becomes runnable.
    public static native void finishRun();

    // Records the failure users of the class get.
    public static native void fail(Class cls, Throwable error, boolean noMemory);

    public static native Throwable failure(Class cls);

    // Prepares an array class from its innermost element: the element's
    // public bit, and its state (a failed element fails the array).
    public static native void prepareArray(Class array);

    // The loaded-class table: its length and the class in slot i (or null).
    public static native int loadedSlots();

    public static native Class loadedClass(int i);

    // Forgets every loaded class, the run-time symbols and interned Strings,
    // the translator's state, and gives the code of the run back.
    public static native void reset();

    public static native int codeArenaUsed();

    // Code pages held by the run's code and the running suite's.
    public static native int codePagesInUse();

    // Why the code store stopped at one of its fixed limits: null when it
    // did not, "" when no code page was granted, else the store's message.
    public static native String storeFailure();

    public static native int methodCount(Class cls);

    public static native byte[] poolTags(Class cls);

    public static native int[] poolValues(Class cls);

    // Method i's bytecode (byte[], kind 0), handler table (int[], kind 1) or
    // stack map in 16-bit words (char[], kind 2); null when it has none.
    public static native Object methodData(Class cls, int i, int kind);

    public static native void setMethodData(Class cls, int i, byte[] code, int[] handlers, char[] stackMap);

    public static native void releaseMethodData(Class cls);

    public static native void dropConstantPool(Class cls);

    // The superclass linked by setSupers (the element class of an array class).
    public static native Class superclass(Class cls);

    // The i-th interface linked by setSupers, null past the last.
    public static native Class interfaceClass(Class cls, int i);

    // A visible class of that name, or null; registers nothing.
    public static native Class findVisible(String name);
}
