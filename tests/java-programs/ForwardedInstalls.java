import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;

import midlets.Host;
import midlets.Recorded;
import midlets.Runs;
import midlets.Wait;

// An install URL that a later start of the program forwards through this
// runtime's socket reaches the task manager through the manager's channel:
// the running suite ends, and the command state holds the install as the
// next command. A session of the manager stays one, so that the manager's
// list comes back after the install; handed to the running manager, the
// install also keeps the manager's command. One
// case per VM run, restarted in between (end reason 1).
public class ForwardedInstalls implements Runnable {
    private static final String[] CASES = {
        "forwarded while a MIDlet runs",
        "forwarded before the suite starts",
        "forwarded while the manager runs",
    };

    public void run() {
        int n = Runs.next("/ForwardedInstalls.case");
        if (n >= CASES.length) {
            System.out.println("all cases run");
            System.exit(0);
            return;
        }
        System.out.println("-- " + CASES[n]);
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        state.command = n == 2 ? 12 : 5;
        state.manage = true;
        Main.commandState = state;
        try {
            if (n != 1) {
                Wait.meanwhile(new Runnable() {
                    public void run() {
                        if (Wait.until("task 1 is active", new Wait.Condition() {
                            public boolean holds() {
                                Object m = RunnerProbe.task(1);
                                return m != null && RunnerProbe.state(m) == 7;
                            }
                        })) {
                            System.out.println("forwarded: " + Host.forwardInstall("file:///suites/Other.JAD"));
                        }
                    }
                });
            } else {
                System.out.println("forwarded: " + Host.forwardInstall("http://host/suites/Other.jar"));
            }
            // Forwarded early, it may end the MIDlet before or after its start.
            if (n == 2) {
                RunnerProbe.runAsManager("midlets.Course");
            } else {
                RunnerProbe.runClass(n == 0 ? "midlets.Course" : "midlets.Quiet");
            }
        } catch (Throwable t) {
            System.out.println("case failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("run ended: command " + state.command + ", manage " + state.manage + ", nextCommand "
                + state.nextCommand + ", url " + state.url);
        System.exit(1);
    }
}
