package com.vylo.midp.lcdui;

// The Display's timed backlight flashes and vibrations: the device is
// switched on, and a task of the display event loop switches it off.
public final class DeviceFeedback {
    static final int VIBRATOR = 1;
    static final int BACKLIGHT = 6;
    static final int TIMED_BACKLIGHT = 15;
    private static final int SHORTEST_FLASH_MS = 200;
    private static final int BLINK_MS = 100;

    private final DisplayEventLoop eventLoop;
    public final boolean backlightSupported;
    public final boolean timedBacklightSupported;
    public final boolean vibratorSupported;
    boolean backlightOnAfterFlash;
    private TimerHandle backlightHandle;
    private TimerHandle vibrationHandle;

    public DeviceFeedback(DisplayEventLoop loop) {
        if (loop == null) {
            throw new NullPointerException();
        }
        eventLoop = loop;
        backlightSupported = DeviceControlNatives.isSupported(BACKLIGHT);
        timedBacklightSupported = DeviceControlNatives.isSupported(TIMED_BACKLIGHT);
        vibratorSupported = DeviceControlNatives.isSupported(VIBRATOR);
    }

    public boolean flashBacklight(int ms) {
        try {
            backlightOnAfterFlash = true;
            if (!DeviceControlNatives.setState(BACKLIGHT, true)) {
                return false;
            }
            if (timedBacklightSupported) {
                return DeviceControlNatives.setStateFor(TIMED_BACKLIGHT, ms);
            }
            BacklightBlinkTask task = new BacklightBlinkTask(this,
                    System.currentTimeMillis() + Math.max(ms, SHORTEST_FLASH_MS));
            if (backlightHandle != null) {
                backlightHandle.cancel();
            }
            backlightHandle = eventLoop.schedule(task, BLINK_MS, true);
            return true;
        } catch (Exception e) {
            DeviceControlNatives.setState(BACKLIGHT, backlightOnAfterFlash);
            return false;
        }
    }

    public void stopBacklight() {
        TimerHandle handle = backlightHandle;
        if (handle == null) {
            DeviceControlNatives.setState(BACKLIGHT, backlightOnAfterFlash);
        } else {
            backlightHandle = null;
            handle.cancel();
        }
    }

    // The native timed vibration started first is replaced by an untimed
    // one that the event loop's stop task ends.
    public boolean vibrate(int ms) {
        try {
            if (!DeviceControlNatives.setStateFor(VIBRATOR, ms)) {
                return false;
            }
            if (vibrationHandle != null) {
                vibrationHandle.cancel();
            }
            DeviceControlNatives.setState(VIBRATOR, true);
            vibrationHandle = eventLoop.schedule(new VibrationStopTask(this), noSoonerThan(ms), false);
            return true;
        } catch (Exception e) {
            DeviceControlNatives.setState(VIBRATOR, false);
            return false;
        }
    }

    // A delay for the loop whose ticks (64 ms of delay each, 65.5 ms long,
    // counted from within the current one) end no sooner than ms.
    private static int noSoonerThan(int ms) {
        long delay = ms + ms / 16L + 128;
        return delay > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) delay;
    }

    public void cancelVibration() {
        TimerHandle handle = vibrationHandle;
        if (handle != null) {
            handle.cancel();
        }
    }

    public void stopVibration() {
        DeviceControlNatives.setState(VIBRATOR, false);
        vibrationHandle = null;
    }
}
