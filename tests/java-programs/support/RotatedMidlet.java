import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;

// The MIDlet Turned run as the suite runner runs a class, while
// rotation_shots.sh turns the screen and takes the shots.
public class RotatedMidlet implements Runnable {
    public void run() {
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        Main.commandState = state;
        try {
            RunnerProbe.runClass("midlets.Turned");
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        System.exit(0);
    }
}
