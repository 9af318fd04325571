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

    void put(int id, int position) {
        if ((used + 1) * 4 >= ids.length * 3) {
            grow();
        }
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
                    free = i;
                    used++;
                }
                ids[free] = id;
                positions[free] = position;
                return;
            }
        }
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

    private void grow() {
        int[] oldIds = ids;
        int[] oldPositions = positions;
        ids = new int[oldIds.length * 2];
        positions = new int[oldIds.length * 2];
        used = 0;
        for (int i = 0; i < oldIds.length; i++) {
            if (oldIds[i] > 0) {
                put(oldIds[i], oldPositions[i]);
            }
        }
    }
}
