import com.vylo.ams.RunnerProbe;

// The MIDlet Turned run as the suite runner runs a class, while
// rotation_shots.sh turns the screen and takes the shots.
public class RotatedMidlet implements Runnable {
    public void run() {
        RunnerProbe.runInTestRunnerMode("midlets.Turned");
        System.exit(0);
    }
}
