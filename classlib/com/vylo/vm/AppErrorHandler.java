package com.vylo.vm;

// The application manager's handler of exceptions thrown by application
// code: the kernel hands it those that escape a thread's run, the listener
// lists those of callbacks. It swallows them; with the system property
// "com.vylo.ams.printAppErrors" true it prints each with its stack trace
// first, for whoever debugs a MIDlet.
public abstract class AppErrorHandler implements AppErrorListener {
    private static AppErrorHandler instance;

    // The newest handler is the one getInstance answers.
    protected AppErrorHandler() {
        instance = this;
    }

    public static synchronized AppErrorHandler getInstance() {
        if (instance == null) {
            new DefaultAppErrorHandler();
        }
        return instance;
    }

    public synchronized void handle(Throwable t) {
        if ("true".equals(System.getProperty("com.vylo.ams.printAppErrors"))) {
            System.out.println("AppErrorHandler: " + t);
            t.printStackTrace();
        }
    }
}
