package com.vylo.ams;

// The pause before the installer asks a busy server (503 with Retry-After)
// again. Its bounds keep a server from holding an install for ever or from
// drawing a flood of requests: at most MOST_RETRIES more tries, each after
// 1 to 60 seconds, so five minutes at worst. Tests put a subclass in place
// that records the waits instead of sleeping.
public class RetryWait {
    public static final int MOST_RETRIES = 5;
    static final int LEAST_SECONDS = 1;
    static final int MOST_SECONDS = 60;

    public static RetryWait current = new RetryWait();

    // Seconds to wait for a Retry-After value: its number of seconds within
    // the bounds; a value that is no number of seconds gets the least wait.
    static int seconds(String value) {
        String text = value == null ? "" : value.trim();
        if (text.length() == 0) {
            return LEAST_SECONDS;
        }
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                return LEAST_SECONDS;
            }
        }
        while (text.length() > 1 && text.charAt(0) == '0') {
            text = text.substring(1);
        }
        if (text.length() > 2) {
            return MOST_SECONDS;
        }
        return Math.min(Math.max(Integer.parseInt(text), LEAST_SECONDS), MOST_SECONDS);
    }

    // In slices, so that a cancel ends the wait early.
    public void await(int seconds, InstallRequest r) {
        long end = System.currentTimeMillis() + seconds * 1000L;
        while (!r.cancelled) {
            long left = end - System.currentTimeMillis();
            if (left <= 0) {
                return;
            }
            try {
                Thread.sleep(Math.min(100, left));
            } catch (InterruptedException e) {
                return;
            }
        }
    }
}
