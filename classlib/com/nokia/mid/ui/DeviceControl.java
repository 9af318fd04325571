package com.nokia.mid.ui;

import com.vylo.midp.lcdui.DeviceControlNatives;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.UiAccess;

// Lights and vibration of the handset, through the calling application's
// Display and the device outputs.
public class DeviceControl {
    private static final int LIGHTS = 6;
    private static final long LONGEST = 0x7FFFFFFF;

    private DeviceControl() {
    }

    public static void setLights(int num, int level) {
        if (level < 0 || level > 100) {
            throw new IllegalArgumentException();
        }
        if (num != 0) {
            throw new IllegalArgumentException();
        }
        DeviceControlNatives.setState(LIGHTS, level != 0);
    }

    public static void flashLights(long duration) {
        Display d = UiAccess.getCurrentDisplay();
        if (d == null) {
            return;
        }
        d.flashBacklight((int) Math.min(duration, LONGEST));
    }

    public static void startVibra(int frequency, long duration) {
        if (frequency < 0 || frequency > 100) {
            throw new IllegalArgumentException();
        }
        Display d = UiAccess.getCurrentDisplay();
        if (d == null) {
            return;
        }
        int ms = (int) Math.min(duration, LONGEST);
        if (!d.vibrate(frequency > 0 ? ms : 0)) {
            throw new IllegalStateException();
        }
    }

    public static void stopVibra() {
        Display d = UiAccess.getCurrentDisplay();
        if (d != null) {
            d.vibrate(0);
        }
    }
}
