import com.vylo.vm.AppErrorListener;
import com.vylo.vm.VM;

// Once an AppErrorListener is set, the exceptions that escape a thread's run
// go to it, on the dying thread, instead of being printed; a handler that
// throws itself does not stop the run.
public class UncaughtHandler implements Runnable, AppErrorListener {
    private final StringBuffer log = new StringBuffer();

    static class Failing extends Thread {
        private final RuntimeException failure;

        Failing(String name, RuntimeException failure) {
            super(name);
            this.failure = failure;
        }

        public void run() {
            throw failure;
        }
    }

    public synchronized void handle(Throwable t) {
        log.append(Thread.currentThread().getName()).append(": ").append(t.toString()).append('\n');
        if ("rethrow".equals(t.getMessage())) {
            throw new IllegalStateException("from the handler");
        }
    }

    private static void runToEnd(Thread t) {
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }

    public void run() {
        VM.setUncaughtExceptionHandler(this);
        runToEnd(new Failing("first", new IllegalStateException("boom")));
        runToEnd(new Failing("second", new IllegalArgumentException("rethrow")));
        Failing third = new Failing("third", new ArithmeticException("after"));
        runToEnd(third);
        synchronized (this) {
            System.out.print(log.toString());
        }
        System.out.println("third alive " + third.isAlive());
    }
}
