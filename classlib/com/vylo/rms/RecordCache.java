package com.vylo.rms;

// Recently used block headers, direct mapped by id: the slot of id i is
// i & 255, so a hit saves a look-up and a header read.
final class RecordCache {
    static final int SLOTS = 256;

    private final RecordHeader[] slots = new RecordHeader[SLOTS];

    RecordHeader get(int id) {
        RecordHeader h = slots[id & (SLOTS - 1)];
        return h != null && h.id == id ? h : null;
    }

    void put(RecordHeader h) {
        slots[h.id & (SLOTS - 1)] = h;
    }

    void remove(int id) {
        int slot = id & (SLOTS - 1);
        if (slots[slot] != null && slots[slot].id == id) {
            slots[slot] = null;
        }
    }
}
