import com.vylo.ams.CommandState;
import com.vylo.ams.RunnerProbe;
import com.vylo.ams.TaskManager;

import midlets.Recorded;

// A MIDlet's normal course: started, paused and started again as the host's
// run level goes to 1 and back to 3, then destroyed once when it drops to 0.
// The input script MidletCourse.script sets the levels as the main window's
// deactivation and activation and an exit request do.
public class MidletCourse implements Runnable {
    public void run() {
        CommandState state = RunnerProbe.runInTestRunnerMode("midlets.Course");
        Recorded.awaitCallsReturned();
        System.out.println("run ended: stopping " + TaskManager.isAmsStopping() + ", nextCommand " + state.nextCommand);
        System.exit(0);
    }
}
