package midlets;

import com.vylo.ams.RunnerProbe;

// Asks for a second suite run while its own runs.
public class SecondRunSuite extends Recorded {
    protected void started() {
        try {
            RunnerProbe.runClass("midlets.Course");
            say("second runSuite returned");
        } catch (Exception e) {
            say("second runSuite: " + e);
        }
        notifyDestroyed();
    }
}
