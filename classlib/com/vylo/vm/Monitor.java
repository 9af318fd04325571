package com.vylo.vm;

// An inflated lock, laid out as the kernel reads it.
final class Monitor {
    private byte flags;
    private byte zero;
    private short count;
    private VMThread owner;
    private VMThread waitSet;
    private VMThread entryQueue;
    private Monitor nextOwned;

    // The kernel allocates monitors without a constructor; a ThreadSync
    // made in Java makes its own.
    Monitor() {
    }
}
