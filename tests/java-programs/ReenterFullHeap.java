import support.HeapFill;

// Re-entering a lock this thread holds once needs a monitor object from the
// heap. With the heap full that enter fails with OutOfMemoryError; the lock
// must then stay held exactly as before the failed enter: once by the
// enclosing synchronized block, which releases it on the way out.
// The same runs first with room in the heap, where every enter succeeds (as
// it does throughout on a JVM that keeps its monitors outside the heap).
public class ReenterFullHeap implements Runnable {
    static Object[] blocks;  // most of the heap
    static Object[] keep;  // a chain of links that fills the rest

    static class Box {
        synchronized void touch() {
            System.out.println("entered again");
        }

        // A synchronized method with a handler of its own.
        synchronized void guardedTouch() {
            try {
                System.out.println("entered again, guarded");
            } catch (RuntimeException e) {
                System.out.println("unexpected " + e);
            }
        }

        static synchronized void staticTouch() {
            System.out.println("entered the class again");
        }
    }

    // notify tells whether this thread holds the lock; it allocates nothing
    // while the lock is held.
    static String held(Object lock) {
        try {
            lock.notify();
            return "held";
        } catch (Throwable e) {
            return "not held";
        }
    }

    // The failed enter is caught inside the block: the lock is still held.
    static void caughtInside(Box box) {
        synchronized (box) {
            try {
                box.touch();
            } catch (OutOfMemoryError e) {
                System.out.println("OutOfMemoryError in touch");
            }
            System.out.println(held(box));
        }
    }

    // The failed enter leaves the block through its release-and-rethrow handler.
    static void caughtOutside(Box box) {
        try {
            synchronized (box) {
                box.guardedTouch();
            }
        } catch (OutOfMemoryError e) {
            System.out.println("OutOfMemoryError in guardedTouch");
        }
    }

    // A nested synchronized block: the inner monitorenter fails.
    static void nestedBlock(Box box) {
        try {
            synchronized (box) {
                synchronized (box) {
                    System.out.println("nested block entered");
                }
            }
        } catch (OutOfMemoryError e) {
            System.out.println("OutOfMemoryError in the nested block");
        }
    }

    // A static synchronized method re-entering its class's lock.
    static void staticMethod(Object boxClass) {
        try {
            synchronized (boxClass) {
                try {
                    Box.staticTouch();
                } catch (OutOfMemoryError e) {
                    System.out.println("OutOfMemoryError in staticTouch");
                }
                System.out.println(held(boxClass));
            }
        } catch (OutOfMemoryError e) {
            System.out.println("OutOfMemoryError leaving the class's lock");
        }
        System.out.println(held(boxClass));
    }

    // Each case on a lock of its own, never inflated before.
    static void cases(Box a, Box b, Box c) {
        caughtInside(a);
        caughtOutside(b);
        nestedBlock(c);
        // After the failures every lock is free and can be taken again.
        synchronized (a) {
            synchronized (b) {
                synchronized (c) {
                    System.out.println("all three taken");
                }
            }
        }
    }

    public void run() {
        System.out.println("with room:");
        cases(new Box(), new Box(), new Box());
        Box a = new Box(), b = new Box(), c = new Box();
        Object boxClass = Box.class;
        blocks = HeapFill.allButOneBlock();
        try {
            for (;;) {
                Object[] link = new Object[2];
                link[0] = keep;
                keep = link;
            }
        } catch (OutOfMemoryError e) {
            System.out.println("heap full:");
        }
        cases(a, b, c);
        staticMethod(boxClass);
        System.out.println("still running");
    }
}
