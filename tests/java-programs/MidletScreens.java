import java.io.PrintStream;

import com.vylo.ams.AmsUtil;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;
import com.vylo.ams.TaskManager;

import midlets.Recorded;

// The task manager's screens as the user meets them, one case a run named
// by -DMidletScreens.case (midlet_screens.sh plays each case's input script
// and compares its shots): the End key pressed once and answered, twice,
// and on a MIDlet stuck in startApp; alerts over the task list; the
// suspend question and notice. Each press of the End key and each system
// event that reaches the task manager prints, and so does each level it
// takes, with the screen it shows. Without the property the requests case runs: a
// MIDlet's platform requests, with the URL requests made printed, and the
// install a request left as the next command.
public class MidletScreens implements Runnable {
    private static final String[][] CASES = {
        {"requests", "midlets.Requests"},
        {"endkey-once", "midlets.SlowToEnd"},
        {"endkey-twice", "midlets.Course"},
        {"endkey-stuck", "midlets.StuckInStart"},
        {"alerts", "midlets.AlertsOverList"},
        {"suspend", "midlets.Course"},
    };

    public void run() {
        String name = System.getProperty("MidletScreens.case");
        if (name == null) {
            name = "requests";
        }
        String midlet = null;
        for (int i = 0; i < CASES.length; i++) {
            if (CASES[i][0].equals(name)) {
                midlet = CASES[i][1];
            }
        }
        if (midlet == null) {
            System.out.println("no case " + name);
            System.exit(0);
            return;
        }
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        Main.commandState = state;
        AmsUtil.requestLog = new Requests(name.equals("requests"));
        TaskManager.eventLog = new TaskEvents();
        try {
            RunnerProbe.runClass(midlet);
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("run ended");
        if (name.equals("requests")) {
            System.out.println("next command " + state.nextCommand + ", url " + state.url);
        }
        System.exit(0);
    }

    // Prints the End key's presses and the system events as they reach
    // the task manager; a Display's wish for the front is left out.
    private static final class TaskEvents extends PrintStream {
        TaskEvents() {
            super(System.out);
        }

        public void println(String s) {
            if (!s.startsWith("TaskManager.requestForeground")) {
                System.out.println(s);
            }
        }
    }

    // Prints the URL requests (request 10), or the task manager's levels
    // (request 19), each with the screen it set current for it, if any.
    private static final class Requests extends PrintStream {
        private final boolean urls;
        private Object described;

        Requests(boolean urls) {
            super(System.out);
            this.urls = urls;
        }

        public void println(String s) {
            if (urls && s.startsWith("platform request 10 ")) {
                System.out.println(s);
            } else if (!urls && s.startsWith("platform request 19 ")) {
                String level = s.substring("platform request 19 ".length());
                Object screen = RunnerProbe.managerScreen();
                boolean shown = !level.equals("0") && screen != described;
                if (shown) {
                    described = screen;
                }
                System.out.println("task manager level " + level
                        + (shown ? ": " + RunnerProbe.describe(RunnerProbe.managerScreen()) : ""));
            }
        }
    }
}
