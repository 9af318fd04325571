package com.vylo.midp.lcdui;

// Ends a timed vibration, when due and when called off alike.
final class VibrationStopTask implements CancellableTask {
    private final DeviceFeedback feedback;

    VibrationStopTask(DeviceFeedback feedback) {
        this.feedback = feedback;
    }

    public void run() {
        feedback.stopVibration();
    }

    public void cancelled() {
        feedback.stopVibration();
    }
}
