package com.vylo.vm;

// The running application environment. The kernel creates the one main
// isolate at start (no constructor runs) and fills its fields; its run method
// is the body of the main thread.
final class Isolate implements Runnable {
    private String[] arguments;
    private Object spare;
    private ThreadSync runStateSync;
    private int allowedState;
    private int requestedStateAddress;
    private int currentState;
    private int pendingState;
    private int spareWord;

    private Isolate() {
    }

    public void run() {
        Throwable failure = runStartupInitialisers();
        if (failure != null) {
            failure.printStackTrace();
            System.exit(-1);
            return;
        }
        String[] args = arguments;
        if (args == null) {
            args = new String[0];
        }
        for (int i = 0; i < args.length; i++) {
            if ("-Xexcept".equals(args[i])) {
                setExceptFlag();
            }
        }
        com.vylo.ams.Main.main(args);
    }

    // Calls every class initialiser of the start-up list in order; the
    // exception that escaped one, or null.
    private static native Throwable runStartupInitialisers();

    private static native void setExceptFlag();
}
