package com.vylo.vm;

// The scheduler's record of a thread. The kernel reads and writes these
// fields by offset: their order and types are the record's layout.
final class VMThread {
    private int stackTop;
    private int framesTop;
    private int savedSp;
    private int framesBase;
    private int stackLimitBase;
    private byte[] stack;
    private int[] callStateArea;
    private Thread thread;
    private Object runnable;
    private Monitor joinMonitor;
    private String name;
    private int basePriority;
    private int effectivePriority;
    private int reportedPriority;
    private int serial;
    private int state;
    private int alignWakeUpTime;
    private long wakeUpTime;
    private byte ready;
    private byte timed;
    private byte interrupted;
    private byte interruptibleWait;
    private int sliceCounter;
    private int tableIndex;
    private VMThread creator;
    private VMThread timedNext;
    private VMThread timedPrev;
    private VMThread readyNext;
    private VMThread readyPrev;
    private VMThread waitNext;
    private VMThread entryNext;
    private Monitor waitingOn;
    private Monitor blockedOn;
    private Object appContext;
    private int nativeFrameMarker;
    private ThreadSync threadSync;
    private Monitor ownedMonitors;
    private byte keepWaiting;
    private byte pad1;
    private byte pad2;
    private byte pad3;
    private int savedTop;
    private int savedLimit;
    private int savedRecord;
    private int savedBase;
    private int savedStackLimit;
    private int savedReserveOpen;
    private int padEnd;

    private VMThread() {
    }
}
