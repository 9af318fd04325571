import java.io.IOException;
import java.io.PrintStream;


import com.vylo.ams.AmsUtil;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;

import midlets.Host;
import midlets.Recorded;
import midlets.Runs;
import midlets.User;
import midlets.Wait;

// The suite runner's edge cases, one suite run per VM run as the manager
// runs them: each case runs the MIDlet class of the test image it names,
// then the VM restarts (end reason 1) for the next case. The MIDlets print their lifecycle calls; the program
// plays the user, answering the task manager's screens and alerts.
public class MidletEdges implements Runnable {
    private static final String[] CASES = {
        "notifyPaused inside startApp",
        "resumeRequest while active",
        "notifyDestroyed inside destroyApp",
        "pauseApp throwing",
        "MIDletStateChangeException from startApp",
        "a class that is no MIDlet",
        "a second runSuite",
        "a second MIDlet",
        "a second MIDlet with allowSpawn",
        "task 1 of five removed",
        "a host refusing the foreground, then a waiting task started by resumeAll",
        "setCurrent(null) hands the front to another MIDlet",
        "the MIDlet API, and a MIDlet whose registration was refused",
    };

    public void run() {
        int n = Runs.next("/MidletEdges.case");
        if (n >= CASES.length) {
            System.out.println("all cases run");
            System.exit(0);
            return;
        }
        System.out.println("-- " + CASES[n]);
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        state.allowSpawn = n == 8 || n == 9;
        Main.commandState = state;
        try {
            runCase(n);
        } catch (Throwable t) {
            System.out.println("case failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("run ended");
        System.exit(1);
    }

    private static void runCase(int n) throws IOException {
        switch (n) {
        case 0:
            meanwhile(new Runnable() {
                public void run() {
                    User.stopFromTaskList();
                }
            });
            RunnerProbe.runClass("midlets.PausesInStart");
            break;
        case 1:
            AmsUtil.requestLog = new Only("platform request 15 8");
            RunnerProbe.runClass("midlets.ResumesWhileActive");
            break;
        case 2:
            RunnerProbe.runClass("midlets.DestroysInDestroy");
            break;
        case 3:
        case 5:
            meanwhile(new Runnable() {
                public void run() {
                    User.answerAlert();
                }
            });
            RunnerProbe.runClass(n == 3 ? "midlets.PauseThrows" : "midlets.NotAMidlet");
            break;
        case 4:
            meanwhile(new Runnable() {
                public void run() {
                    User.stopFromTaskList();
                }
            });
            RunnerProbe.runClass("midlets.StartRefuses");
            break;
        case 6:
            RunnerProbe.runClass("midlets.SecondRunSuite");
            break;
        case 7:
        case 8:
            RunnerProbe.runClass("/MidletEdges.jad", "midlets.SpawnsSecond");
            break;
        case 9:
            RunnerProbe.runClass("midlets.Spawner");
            break;
        case 10:
            Host.setRunLevel(1);
            meanwhile(new Runnable() {
                public void run() {
                    if (Wait.until("task 1 waits in state 0 with saved state 8", new Wait.Condition() {
                        public boolean holds() {
                            Object m = RunnerProbe.task(1);
                            return m != null && RunnerProbe.state(m) == 0 && RunnerProbe.savedState(m) == 8;
                        }
                    })) {
                        System.out.println("refused: " + RunnerProbe.vmStates() + "; " + RunnerProbe.tasks(true));
                    }
                    Host.setRunLevel(3);
                }
            });
            RunnerProbe.runClass("midlets.Waiter");
            break;
        case 11:
            RunnerProbe.runClass("midlets.Front");
            break;
        case 12:
            RunnerProbe.runClass("/MidletEdges.jad", "midlets.AppApi");
            break;
        default:
            break;
        }
    }

    private static void meanwhile(Runnable r) {
        Wait.meanwhile(r);
    }

    // Prints only the lines of the platform request log that start so.
    private static final class Only extends PrintStream {
        private final String prefix;

        Only(String prefix) {
            super(System.out);
            this.prefix = prefix;
        }

        public void println(String s) {
            if (s.startsWith(prefix)) {
                System.out.println(s);
            }
        }
    }
}
