package com.vylo.ams;

// What MIDlet.platformRequest waits on while the task manager handles its
// install offer. The task manager may take the offer at once, on the
// asking thread itself, before the wait begins: the answer is kept.
final class OfferAnswer {
    private boolean given;
    private boolean mustExit;

    synchronized void give(boolean exit) {
        mustExit = exit;
        given = true;
        notifyAll();
    }

    // True when the MIDlet must exit before the install.
    synchronized boolean await() {
        while (!given) {
            try {
                wait();
            } catch (InterruptedException e) {
                break;  // an interrupted wait answers what is known
            }
        }
        return mustExit;
    }
}
