package com.vylo.rms;

// Where each live record's block lies, by id: built by the walk at open and
// kept up to date, so a look-up that misses the cache reads one header
// instead of walking the whole chain. Open addressing with linear probing;
// 0 marks an empty slot (ids are positive), a deleted slot is -1.
final class IdIndex {
    private int[] ids = new int[64];
    private int[] positions = new int[64];
    private int used;

    int get(int id) {
        int mask = ids.length - 1;
        for (int i = hash(id) & mask;; i = (i + 1) & mask) {
            int k = ids[i];
            if (k == id) {
                return positions[i];
            }
            if (k == 0) {
                return 0;
            }
        }
    }

    // Grows only when the id takes an empty slot: an id already held, or
    // one that reuses a deleted slot, never allocates.
    void put(int id, int position) {
        int mask = ids.length - 1;
        int free = -1;
        for (int i = hash(id) & mask;; i = (i + 1) & mask) {
            int k = ids[i];
            if (k == id) {
                positions[i] = position;
                return;
            }
            if (k == -1 && free < 0) {
                free = i;
            }
            if (k == 0) {
                if (free < 0) {
                    if (full()) {
                        grow();
                        put(id, position);
                        return;
                    }
                    free = i;
                    used++;
                }
                ids[free] = id;
                positions[free] = position;
                return;
            }
        }
    }

    // Room for one more id: a change makes it before it writes anything.
    void makeRoom() {
        if (full()) {
            grow();
        }
    }

    // Three quarters of the slots used or deleted; an empty slot always
    // remains to end a probe.
    private boolean full() {
        return (used + 1) * 4 >= ids.length * 3;
    }

    void remove(int id) {
        int mask = ids.length - 1;
        for (int i = hash(id) & mask;; i = (i + 1) & mask) {
            int k = ids[i];
            if (k == id) {
                ids[i] = -1;
                return;
            }
            if (k == 0) {
                return;
            }
        }
    }

    private static int hash(int id) {
        return id * 0x9E3779B1 >>> 7;
    }

    // Both new tables are made before the old ones are let go, so a
    // failed allocation leaves the index whole.
    private void grow() {
        int[] oldIds = ids;
        int[] oldPositions = positions;
        int[] newIds = new int[oldIds.length * 2];
        int[] newPositions = new int[oldIds.length * 2];
        ids = newIds;
        positions = newPositions;
        used = 0;
        for (int i = 0; i < oldIds.length; i++) {
            if (oldIds[i] > 0) {
                put(oldIds[i], oldPositions[i]);
            }
        }
    }
}
