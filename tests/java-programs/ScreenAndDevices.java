import com.vylo.midp.lcdui.DeviceControlNatives;
import com.vylo.midp.lcdui.ScreenInfo;
import com.vylo.midp.lcdui.ScreenRotation;
import com.vylo.vm.EventQueue;

// The screen geometry from the main window's query, the rotation state and
// its request, the key codes of game actions and named keys, and the device
// outputs with the devices they refuse.
public class ScreenAndDevices implements Runnable {
    public void run() {
        geometry();
        rotation();
        keyCodes();
        devices();
        System.out.println("done");
    }

    private void geometry() {
        System.out.println("statics: " + ScreenInfo.screenWidth + " x " + ScreenInfo.screenHeight + ", alpha "
                + ScreenInfo.alphaLevels + ", depth " + ScreenInfo.colorDepth + ", colour " + ScreenInfo.isColor
                + ", pointer " + ScreenInfo.hasPointerEvents + ", repeat " + ScreenInfo.hasRepeatEvents
                + ", double buffered " + ScreenInfo.isDoubleBuffered);
        ScreenInfo info = new ScreenInfo();
        ScreenInfo.read(info);
        System.out.println("read: " + info.width + " x " + info.height + " of " + info.fullWidth + " x "
                + info.fullHeight + ", alpha " + info.alphaLevelCount + ", colour 0x" + Integer.toHexString(info.color)
                + ", depth " + info.depth + ", flags " + info.colorFlag + " " + info.pointerFlag + " "
                + info.motionFlag + " " + info.repeatFlag + " " + info.doubleBufferedFlag);
        System.out.println("getRotation(3): " + ScreenInfo.getRotation(3));
    }

    private void rotation() {
        String[] texts = {"ScreenRotate:0", "ScreenRotate:90", "ScreenRotate:180", "ScreenRotate:  180 ",
            "ScreenRotate:270", "screenrotate: 90", "ScreenRotate: 45", "ScreenRotate:", "Screen", null};
        for (int i = 0; i < texts.length; i++) {
            System.out.println("parseAttribute(" + (texts[i] == null ? "null" : "\"" + texts[i] + "\"") + "): "
                    + ScreenRotation.parseAttribute(texts[i]));
        }
        System.out.println("initial state: " + ScreenRotation.getState());
        ScreenInfo.screenWidth = 1;
        ScreenInfo.screenHeight = 2;
        try {
            ScreenRotation.request(4);
            System.out.println("request(4) returned");
        } catch (RuntimeException e) {
            System.out.println("request(4): " + e + "; statics " + ScreenInfo.screenWidth + " x " + ScreenInfo.screenHeight);
        }
        try {
            ScreenRotation.setState(4);
            System.out.println("setState(4) returned");
        } catch (RuntimeException e) {
            System.out.println("setState(4): " + e + "; state " + ScreenRotation.getState());
        }
        ScreenRotation.setState(2);
        ScreenRotation.apply();
        System.out.println("after setState(2) and apply: state " + ScreenRotation.getState() + ", statics "
                + ScreenInfo.screenWidth + " x " + ScreenInfo.screenHeight);
        ScreenRotation.setState(0);
        System.out.println("postOrientation(4): " + ScreenRotation.postOrientation(4));
    }

    private void keyCodes() {
        int[] numbers = {1, 2, 5, 6, 8, 9, 10, 11, 12, 100, 104, 105, 106, 107, 108, 0, 13, 109};
        StringBuffer line = new StringBuffer("key codes:");
        for (int i = 0; i < numbers.length; i++) {
            line.append(' ').append(numbers[i]).append('=').append(EventQueue.getKeyCode(null, numbers[i]));
        }
        System.out.println(line.toString());
    }

    private void devices() {
        System.out.println("supported: vibrator " + DeviceControlNatives.isSupported(1) + ", backlight "
                + DeviceControlNatives.isSupported(6) + ", 15 " + DeviceControlNatives.isSupported(15));
        int threads = Thread.activeCount();
        clearVibrator();
        System.out.println("setStateFor(1, 500): " + DeviceControlNatives.setStateFor(1, 500) + ", vibrating "
                + vibratorOn());
        for (int i = 0; i < 300 && vibratorOn(); i++) {
            pause(10);
        }
        int ran = lastVibrationMillis();
        System.out.println("stopped by itself: " + !vibratorOn() + ", after at least 500 ms: " + (ran >= 500));
        System.out.println("setState(1, true): " + DeviceControlNatives.setState(1, true) + ", vibrating "
                + vibratorOn());
        pause(50);
        System.out.println("setState(1, false): " + DeviceControlNatives.setState(1, false) + ", vibrating "
                + vibratorOn());
        System.out.println("setState(6, true): " + DeviceControlNatives.setState(6, true));
        System.out.println("setStateFor(6, 100): " + DeviceControlNatives.setStateFor(6, 100));
        System.out.println("setStateFor(8, 100): " + DeviceControlNatives.setStateFor(8, 100));
        refused("setState(7, true)", 0);
        refused("setState(8, true)", 1);
        refused("setStateFor(15, 100)", 2);
        refused("setStateFor(2, 100)", 3);
        refused("getDeviceInfo(14)", 4);
        System.out.println("no thread left behind: " + (Thread.activeCount() == threads));
    }

    private static void pause(int millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }

    private static native void clearVibrator();

    private static native boolean vibratorOn();

    // From the last switch on to the switch off after it, -1 for none.
    private static native int lastVibrationMillis();

    private static void refused(String call, int which) {
        try {
            switch (which) {
            case 0:
                DeviceControlNatives.setState(7, true);
                break;
            case 1:
                DeviceControlNatives.setState(8, true);
                break;
            case 2:
                DeviceControlNatives.setStateFor(15, 100);
                break;
            case 3:
                DeviceControlNatives.setStateFor(2, 100);
                break;
            default:
                DeviceControlNatives.getDeviceInfo(14);
                break;
            }
            System.out.println(call + " returned");
        } catch (IllegalArgumentException e) {
            System.out.println(call + ": " + e);
        }
    }
}
