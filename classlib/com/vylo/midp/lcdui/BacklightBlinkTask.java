package com.vylo.midp.lcdui;

// Blinks the backlight until the flash's end, then leaves it as it was.
final class BacklightBlinkTask implements CancellableTask {
    private final long endTime;
    private boolean phase;
    private final DeviceFeedback feedback;

    BacklightBlinkTask(DeviceFeedback feedback, long endTime) {
        this.feedback = feedback;
        this.endTime = endTime;
    }

    public void run() {
        if (System.currentTimeMillis() >= endTime) {
            feedback.stopBacklight();
        } else {
            DeviceControlNatives.setState(DeviceFeedback.BACKLIGHT, phase);
            phase = !phase;
        }
    }

    public void cancelled() {
        DeviceControlNatives.setState(DeviceFeedback.BACKLIGHT, feedback.backlightOnAfterFlash);
    }
}
