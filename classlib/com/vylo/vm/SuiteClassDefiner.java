package com.vylo.vm;

import java.io.IOException;
import java.util.Vector;

import com.vylo.ams.InstallListener;
import com.vylo.io.NativeFile;

// The passes that turn a suite's class files into linked, compiled classes:
// definition of each class from its bytes, then over all loaded classes
// preparation, verification, compilation and method tables. A failing class
// is recorded (its state and error) and reported as a warning line; the run
// goes on. Progress goes to the run's listener; while memory is short the
// per-class metadata waits in the swap file between passes.
public final class SuiteClassDefiner {
    static final int DEFINE_WEIGHT = 30;

    private static InstallListener listener;
    private static int total;
    private static int weight;
    private static int done;
    private static boolean cancelled;
    private static ClassSwap swap;
    private static boolean swapping;
    private static int compileFlags;

    private SuiteClassDefiner() {
    }

    // ---------------------------------------------------------------- definition

    public static Class define(String name, byte[] data, int offset, int length) {
        synchronized (SuiteClassDefiner.class) {
            byte[] bytes = data;
            if (offset != 0 || length != data.length) {
                bytes = new byte[length];
                System.arraycopy(data, offset, bytes, 0, length);
            }
            return defineClass(name, bytes);
        }
    }

    static Class defineClass(String name, byte[] bytes) {
        Class cls = null;
        boolean parsed = false;
        try {
            cls = ClassPasses.findClass(name);
            checkPackage(cls);
            if (ClassPasses.flags(cls) == 0) {
                ClassPasses.setFlags(cls, ClassPasses.DEFINED);
                ClassPasses.parse(cls, bytes);
                parsed = true;
                step(false);
            }
        } catch (OutOfMemoryError e) {
            if (swapping) {
                System.out.println("QORL Warning: Out of memory. Unable to define class '" + name + "'.");
            }
            throw e;
        } catch (Throwable t) {
            warn(t, cls, name, "define");
        }
        if (parsed && swapping) {
            try {
                swapOut(cls);
            } catch (Error e) {
                warn(e, cls, name, "define");
            }
        }
        return cls;
    }

    public static void checkPackage(Class cls) {
        String name = cls.getName();
        if (name.startsWith("java.") || name.startsWith("javax.")) {
            throw new Error("System packages not allowed for loaded class " + name);
        }
    }

    // False for a class never defined when that is tolerated; rethrows the
    // failure of a failed class.
    public static boolean checkDefined(Class cls, boolean tolerateMissing) {
        int state = ClassPasses.state(cls);
        if (state == ClassPasses.REGISTERED) {
            if (tolerateMissing) {
                return false;
            }
            throw new NoClassDefFoundError("class not found: " + cls.getName());
        }
        if (state < 0) {
            rethrow(ClassPasses.failure(cls));
        }
        return true;
    }

    private static void rethrow(Throwable t) {
        if (t instanceof Error) {
            throw (Error) t;
        }
        if (t instanceof RuntimeException) {
            throw (RuntimeException) t;
        }
        throw new Error(t == null ? null : t.toString());
    }

    // Prints an Error as a warning line; records the failure in the class.
    public static void warn(Throwable t, Class cls, String phase) {
        warn(t, cls, cls == null ? null : cls.getName(), phase);
    }

    static void warn(Throwable t, Class cls, String name, String phase) {
        if (t instanceof Error) {
            System.out.println("QORL Warning: " + phase + " " + name + ": " + t.getMessage());
        }
        if (cls != null) {
            ClassPasses.fail(cls, t, false);
        }
    }

    // ---------------------------------------------------------------- link passes

    // Set while a saved code image is installed: its classes take the
    // image's outcome of verifying them and its code instead of being
    // verified and translated.
    private static boolean imageCode;

    static void setImageCode(boolean on) {
        imageCode = on;
    }

    public static void linkAll() {
        synchronized (SuiteClassDefiner.class) {
            if (ClassPasses.loadedSlots() == 0) {
                return;
            }
            // The table grows while the passes run: classes only referenced
            // are registered as they are met.
            for (int i = 0; i < ClassPasses.loadedSlots(); i++) {
                Class cls = ClassPasses.loadedClass(i);
                if (cls == null) {
                    continue;
                }
                if ((ClassPasses.flags(cls) & (ClassPasses.DEFINED | ClassPasses.ARRAY)) != 0) {
                    prepare(cls);
                    step(true);
                } else {
                    // A class its definition refused keeps that error.
                    if (ClassPasses.failure(cls) == null) {
                        warn(new Error("missing class"), cls, "prepare");
                    }
                    ClassPasses.setFlags(cls, ClassPasses.flags(cls) | ClassPasses.DEFINED);
                }
            }
            for (int i = 0; i < ClassPasses.loadedSlots(); i++) {
                Class cls = ClassPasses.loadedClass(i);
                if (cls != null) {
                    verify(cls);
                    countUnlessArray(cls);
                }
            }
            if (imageCode) {
                String why = CodeImage.loadCode();
                if (why != null) {
                    throw new Error("saved code not loaded: " + why);
                }
            }
            for (int i = 0; i < ClassPasses.loadedSlots(); i++) {
                Class cls = ClassPasses.loadedClass(i);
                if (cls != null) {
                    compile(cls);
                }
            }
            // Calls waiting for methods without code go to the error trap
            // before the method tables take the code addresses.
            if (imageCode) {
                CodeImage.finishInstall();
            } else {
                ClassPasses.finishRun();
            }
            checkCodeStore();
            for (int i = 0; i < ClassPasses.loadedSlots(); i++) {
                Class cls = ClassPasses.loadedClass(i);
                if (cls != null && ClassPasses.state(cls) >= 0
                        && (ClassPasses.flags(cls) & ClassPasses.TABLES_BUILT) == 0) {
                    ClassPasses.buildMethodTables(cls);
                    ClassPasses.setFlags(cls, ClassPasses.flags(cls) | ClassPasses.TABLES_BUILT);
                    countUnlessArray(cls);
                }
            }
            swap = null;
        }
    }

    public static void prepare(Class cls) {
        int flags = ClassPasses.flags(cls);
        if ((flags & ClassPasses.PREPARED) != 0) {
            return;
        }
        if ((flags & ClassPasses.ARRAY) != 0) {
            ClassPasses.prepareArray(cls);
            return;
        }
        if (ClassPasses.state(cls) < 0) {
            return;
        }
        try {
            if ((flags & ClassPasses.PREPARING) != 0) {
                ClassPasses.setSupers(cls, ClassPasses.findClass("java.lang.Object"), null);
                throw new Error("circular super class: " + cls.getName());
            }
            ClassPasses.setFlags(cls, flags | ClassPasses.PREPARING);
            String superName = ClassPasses.superName(cls);
            if (superName == null) {
                throw new Error("no superclass");
            }
            Class superclass = ClassPasses.findClass(superName);
            prepare(superclass);
            checkDefined(superclass, false);
            Vector kept = new Vector();
            for (int k = 0; ClassPasses.interfaceName(cls, k) != null; k++) {
                Class iface = ClassPasses.findClass(ClassPasses.interfaceName(cls, k));
                prepare(iface);
                if (checkDefined(iface, true)) {
                    kept.addElement(iface);
                }
            }
            Class[] interfaces = new Class[kept.size()];
            kept.copyInto(interfaces);
            ClassPasses.setSupers(cls, superclass, interfaces);
            swapIn(cls);
            ClassPasses.prepare(cls);
            release(cls);
        } catch (OutOfMemoryError e) {
            throw e;
        } catch (Error e) {
            warn(e, cls, "prepare");
            ClassPasses.setFlags(cls, ClassPasses.flags(cls) & ~(ClassPasses.PREPARING | ClassPasses.PREPARED));
        }
    }

    public static void verify(Class cls) {
        int flags = ClassPasses.flags(cls);
        if ((flags & (ClassPasses.ARRAY | ClassPasses.VERIFIED)) != 0 || ClassPasses.state(cls) < 0) {
            return;
        }
        ClassPasses.setFlags(cls, flags | ClassPasses.VERIFIED);
        try {
            Class superclass = ClassPasses.superclass(cls);
            if (superclass != null) {
                verify(superclass);
                if (ClassPasses.state(superclass) < 0) {
                    warn(ClassPasses.failure(superclass), cls, "verify");
                    return;
                }
            }
            swapIn(cls);
            if (imageCode) {
                // The outcome the compiling run had, which its code relies on.
                Throwable failed = CodeImage.verifyFailure(cls);
                if (failed != null) {
                    throw failed;
                }
            } else {
                ClassPasses.verify(cls);
            }
            release(cls);
        } catch (OutOfMemoryError e) {
            throw e;
        } catch (Throwable t) {
            CodeImage.noteVerifyFailure(cls, t);
            warn(t, cls, "verify");
        }
    }

    // A code store at one of its fixed limits ends the run: no retry helps.
    static void checkCodeStore() {
        String why = ClassPasses.storeFailure();
        if (why != null) {
            throw why.length() == 0 ? new CompilerOutOfMemoryError() : new CompilerOutOfMemoryError(why);
        }
    }

    public static void compile(Class cls) {
        int flags = ClassPasses.flags(cls);
        if ((flags & ClassPasses.COMPILED) != 0 || ClassPasses.state(cls) < 0) {
            return;
        }
        ClassPasses.setFlags(cls, flags | ClassPasses.COMPILED);
        Class superclass = ClassPasses.superclass(cls);
        if (superclass != null) {
            compile(superclass);
        }
        if ((flags & ClassPasses.ARRAY) != 0) {
            ClassPasses.dropConstantPool(cls);
            return;
        }
        for (int k = 0; ClassPasses.interfaceClass(cls, k) != null; k++) {
            compile(ClassPasses.interfaceClass(cls, k));
        }
        try {
            swapIn(cls);
        } catch (Error e) {
            warn(e, cls, "compile");
            return;
        }
        try {
            if (imageCode) {
                String why = CodeImage.installClass(cls);
                if (why != null) {
                    throw new Error("saved code not installed: " + why);
                }
            } else {
                ClassPasses.compile(cls);
            }
        } catch (OutOfMemoryError e) {
            checkCodeStore();
            throw e;
        }
        checkCodeStore();
        step(true);
        ClassPasses.dropConstantPool(cls);
        if (ClassPasses.state(cls) < 0 && ClassPasses.failure(cls) instanceof OutOfMemoryError) {
            ClassPasses.fail(cls, ClassPasses.failure(cls), true);
        }
    }

    // ---------------------------------------------------------------- progress

    // Array classes made for a suite's classes are no work of their own.
    private static void countUnlessArray(Class cls) {
        if ((ClassPasses.flags(cls) & ClassPasses.ARRAY) == 0) {
            step(true);
        }
    }

    public static void startProgress(InstallListener l, int classCount, int defineWeight) {
        listener = l;
        total = 100 * classCount;
        weight = defineWeight;
        done = 0;
        cancelled = false;
    }

    public static boolean step(boolean linkStep) {
        boolean answer = true;
        if (listener != null) {
            done += linkStep ? (100 - weight) / 4 : weight;
            answer = listener.downloadProgress(total == 0 ? 0 : done * 100 / total);
            if (!answer) {
                cancelled = true;
            }
        }
        Thread.yield();
        return answer;
    }

    public static void endProgress() {
        InstallListener l = listener;
        listener = null;
        if (l != null) {
            l.downloadProgress(100);
        }
    }

    public static boolean isCancelled() {
        return cancelled;
    }

    public static void setCompileFlags(int flags) {
        compileFlags = flags;
    }

    public static int compileFlags() {
        return compileFlags;
    }

    // ---------------------------------------------------------------- swapping

    public static void setSwapStreams(NativeFile file) {
        swap = new ClassSwap(file);
        swapping = true;
    }

    public static void clearSwapStreams() {
        swap = null;
        swapping = false;
    }

    public static boolean isSwapping() {
        return swapping;
    }

    // Writes the class's record and drops its method data. A failing swap
    // file fails the class: it cannot go on with part of its data.
    public static void swapOut(Class cls) {
        if (swap == null) {
            return;
        }
        try {
            swap.swapOut(cls);
        } catch (IOException e) {
            throw new Error("swap file: " + e.getMessage());
        }
        ClassPasses.releaseMethodData(cls);
    }

    public static void swapIn(Class cls) {
        if (!swapping || swap == null) {
            return;
        }
        try {
            swap.swapIn(cls);
        } catch (IOException e) {
            throw new Error("swap file: " + e.getMessage());
        }
    }

    public static void releaseMethodData(Class cls) {
        ClassPasses.releaseMethodData(cls);
    }

    private static void release(Class cls) {
        if (swapping && swap != null) {
            ClassPasses.releaseMethodData(cls);
        }
    }

    // ---------------------------------------------------------------- reset

    // Drops the previous run: loaded classes, run-time interned Strings and
    // symbols, the translator's state and the run's code.
    public static void reset() {
        synchronized (SuiteClassDefiner.class) {
            ClassPasses.reset();
        }
    }
}
