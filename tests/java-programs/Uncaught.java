// An exception a thread does not catch is printed with its stack trace;
// the thread ends and the others go on.
public class Uncaught implements Runnable {
    static class Failing extends Thread {
        public void run() {
            throw new IllegalStateException("boom");
        }
    }

    public void run() {
        Thread t = new Failing();
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        System.out.println("after the failed thread: alive " + t.isAlive());
    }
}
