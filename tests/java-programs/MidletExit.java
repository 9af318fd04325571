import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;

import midlets.Host;
import midlets.Recorded;

// A MIDlet's exit prints nothing but the MIDlet's own lines: the form
// window's deferred update, held back by its last flushes, does not outlive
// the screen it was for.
public class MidletExit implements Runnable {
    public void run() {
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        Main.commandState = state;
        try {
            RunnerProbe.runClass("midlets.Flushes");
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("run ended; an update still pending: " + Host.formUpdatePending());
        System.exit(0);
    }
}
