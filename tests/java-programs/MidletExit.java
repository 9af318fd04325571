import com.vylo.ams.RunnerProbe;

import midlets.Host;
import midlets.Recorded;

// A MIDlet's exit prints nothing but the MIDlet's own lines: the form
// window's deferred update, held back by its last flushes, does not outlive
// the screen it was for.
public class MidletExit implements Runnable {
    public void run() {
        RunnerProbe.runInTestRunnerMode("midlets.Flushes");
        Recorded.awaitCallsReturned();
        System.out.println("run ended; an update still pending: " + Host.formUpdatePending());
        System.exit(0);
    }
}
