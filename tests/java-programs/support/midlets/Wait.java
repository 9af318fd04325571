package midlets;

// Waits for something the runner does on other threads: the condition is
// looked at every 10 ms for up to 30 s. On time-out one line says what did
// not happen and how the tasks stand, and the caller goes on.
public final class Wait {
    public interface Condition {
        boolean holds();
    }

    private Wait() {
    }

    public static boolean until(String what, Condition c) {
        long end = System.currentTimeMillis() + 30000;
        while (!c.holds()) {
            if (System.currentTimeMillis() > end) {
                System.out.println("timed out waiting until " + what + "; tasks " + com.vylo.ams.RunnerProbe.tasks(true));
                return false;
            }
            try {
                Thread.sleep(10);
            } catch (InterruptedException e) {
                return false;
            }
        }
        return true;
    }

    // Until the MIDlet's task is in that state.
    public static boolean untilState(final Recorded m, final int state) {
        return until(m + " is in state " + state, new Condition() {
            public boolean holds() {
                return m.state() == state;
            }
        });
    }

    // Runs r on a thread of its own, made in the calling thread's context.
    public static void meanwhile(Runnable r) {
        new Thread(r).start();
    }
}
