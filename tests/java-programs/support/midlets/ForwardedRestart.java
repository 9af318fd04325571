package midlets;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;

// The program of forwarded_install.sh. Its first VM run runs a MIDlet of the
// test image as a suite, as a "-run" does, and ends through Main.finish; a
// later start's "-ginstall" is what ends the suite. The restarted run prints
// what the restart record holds. With the property ForwardedRestart.early
// set, the suite starts only once the file "/go" exists: the URL then comes
// while no suite runs.
public class ForwardedRestart implements Runnable {
    public void run() {
        if (Runs.next("/ForwardedRestart.run") > 0) {
            CommandState restored = new CommandState();
            Main.restoreCommandState(restored);
            System.out.println("restart record: command " + restored.command + ", url " + restored.url);
            System.exit(0);
            return;
        }
        boolean early = System.getProperty("ForwardedRestart.early") != null;
        CommandState state = new CommandState();
        state.tckUrl = "none";  // no pictures
        state.command = 13;
        state.nextCommand = 1;
        Main.commandState = state;
        try {
            if (early) {
                System.out.println("waiting");
                Wait.until("the file /go exists", new Wait.Condition() {
                    public boolean holds() {
                        return AmsStorage.exists("/go");
                    }
                });
            }
            // Ended early, Quiet may never start: it prints nothing.
            RunnerProbe.runClass(early ? "midlets.Quiet" : "midlets.Course");
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("suite ended: nextCommand " + state.nextCommand);
        Main.finish();
    }
}
