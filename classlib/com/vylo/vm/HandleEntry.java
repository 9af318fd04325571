package com.vylo.vm;

// A registration of a listener slot for a channel in the HandleRegistry.
public final class HandleEntry {
    int channel;
    int zero;
    int slot;
    HandleEntry next;
}
