package com.vylo.ams;

import java.io.IOException;

// What the start picture's hidden key sequence does: it turns the test
// runner on for good (the manager offers it from then on). A test runner
// may install code in any domain without a question, so the sequence
// exists only in a build that has the test runner.
final class TckRunnerEnabler implements Runnable {
    // Three digit keys typed while the start picture shows.
    private static final String KEY_SEQUENCE = "739";

    // The sequence for a picture, or null when this build has none.
    static String keySequence() {
        return BuildSettings.testRunner() ? KEY_SEQUENCE : null;
    }

    public void run() {
        synchronized (SuiteRegistry.lock) {
            if (SuiteRegistry.tckRunnerEnabled) {
                return;
            }
            SuiteRegistry.tckRunnerEnabled = true;
        }
        SuiteEntry root = SuiteRegistry.root;
        if (root == null) {
            return;
        }
        try {
            SuiteRegistry.save(root);
        } catch (IOException e) {
            // The flag holds for this run; the next save writes it.
            System.out.println("enabletckrunner not saved: " + e);
        }
    }
}
