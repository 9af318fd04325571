import com.nokia.mid.ui.DeviceControl;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.UiAccess;
import support.TestDisplay;

// DeviceControl's checks, and its vibration on the platform's vibrator
// through the foreground Display; without a Display it does nothing.
public class DeviceControlCases implements Runnable {
    public void run() {
        int[][] lights = {{0, 101}, {1, 50}, {0, -1}, {0, 0}, {0, 100}};
        for (int i = 0; i < lights.length; i++) {
            try {
                DeviceControl.setLights(lights[i][0], lights[i][1]);
                System.out.println("setLights (" + lights[i][0] + ", " + lights[i][1] + "): accepted");
            } catch (RuntimeException e) {
                System.out.println("setLights (" + lights[i][0] + ", " + lights[i][1] + "): " + e);
            }
        }
        clearVibrator();
        DeviceControl.startVibra(50, 1000);
        System.out.println("startVibra (50, 1000) without a Display: on " + vibratorOn());
        Display display = TestDisplay.start();
        try {
            DeviceControl.startVibra(101, 1000);
        } catch (RuntimeException e) {
            System.out.println("startVibra (101, 1000): " + e);
        }
        DeviceControl.startVibra(50, 1L << 40);
        System.out.println("startVibra (50, 1L << 40): on " + vibratorOn());
        DeviceControl.startVibra(0, 1000);
        System.out.println("startVibra (0, 1000): on " + vibratorOn());
        DeviceControl.startVibra(50, 5000);
        DeviceControl.stopVibra();
        System.out.println("stopVibra: on " + vibratorOn());
        DeviceControl.flashLights(100);
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private static native void clearVibrator();

    private static native boolean vibratorOn();
}
