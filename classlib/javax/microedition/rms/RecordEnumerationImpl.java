package javax.microedition.rms;

import com.vylo.vm.AppErrorListeners;

// A snapshot of a store's record ids, filtered and sorted, walked both
// ways; kept up to date, when asked, as a listener of the store. nextIndex
// and previousIndex are -1 while the walk stands before the first element.
// Locks are taken in one order, the enumeration's before the store's: the
// store tells its listeners with its own lock released. Changes are told
// after the fact and threads may overtake each other, so each event is
// checked against the store as it is now.
final class RecordEnumerationImpl implements RecordEnumeration, RecordListener {
    private RecordStore store;
    private RecordFilter filter;
    private RecordComparator comparator;
    private boolean keptUpdated;
    private int nextIndex = -1;
    private int previousIndex = -1;
    private int[] ids = new int[0];

    RecordEnumerationImpl(RecordStore store, RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) {
        this.store = store;
        this.filter = filter;
        this.comparator = comparator;
        keepUpdated(keepUpdated);
        if (!keepUpdated) {
            rebuild();
        }
    }

    private void checkLive() {
        if (store == null) {
            throw new IllegalStateException();
        }
    }

    public synchronized int numRecords() {
        checkLive();
        return ids.length;
    }

    public synchronized int nextRecordId() throws InvalidRecordIDException {
        checkLive();
        int i = nextIndex < 0 ? 0 : nextIndex;
        if (i >= ids.length) {
            throw new InvalidRecordIDException();
        }
        nextIndex = i + 1;
        previousIndex = i - 1;
        return ids[i];
    }

    public synchronized int previousRecordId() throws InvalidRecordIDException {
        checkLive();
        int i = nextIndex < 0 ? ids.length - 1 : previousIndex;
        if (i < 0) {
            throw new InvalidRecordIDException();
        }
        previousIndex = i - 1;
        nextIndex = i + 1;
        return ids[i];
    }

    public synchronized byte[] nextRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        checkLive();
        return store.getRecord(nextRecordId());
    }

    public synchronized byte[] previousRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        checkLive();
        return store.getRecord(previousRecordId());
    }

    public boolean hasNextElement() {
        checkLive();
        if (!store.isOpen()) {
            return false;
        }
        return ids.length > 0 && nextIndex < ids.length;
    }

    public boolean hasPreviousElement() {
        checkLive();
        if (!store.isOpen() || ids.length == 0) {
            return false;
        }
        return nextIndex < 0 || previousIndex >= 0;
    }

    public void reset() {
        checkLive();
        nextIndex = -1;
        previousIndex = -1;
    }

    public void rebuild() {
        checkLive();
        synchronized (this) {
            synchronized (store.lock) {
                int[] all = store.getRecordIDs();
                build(all == null ? new int[0] : all);
            }
        }
    }

    public void keepUpdated(boolean keepUpdated) {
        checkLive();
        if (keepUpdated == keptUpdated) {
            return;
        }
        keptUpdated = keepUpdated;
        if (keepUpdated) {
            store.addRecordListener(this);
            rebuild();
        } else {
            store.removeRecordListener(this);
        }
    }

    public boolean isKeptUpdated() {
        checkLive();
        return keptUpdated;
    }

    public synchronized void destroy() {
        checkLive();
        if (keptUpdated) {
            store.removeRecordListener(this);
        }
        filter = null;
        comparator = null;
        ids = null;
        store = null;
    }

    // ---------------------------------------------------------------- building

    private void build(int[] all) {
        int[] kept = all;
        if (filter != null) {
            int[] matching = new int[all.length];
            int n = 0;
            for (int i = 0; i < all.length; i++) {
                try {
                    if (filter.matches(store.getRecord(all[i]))) {
                        matching[n++] = all[i];
                    }
                } catch (RecordStoreException e) {
                    // a record that cannot be read is left out
                } catch (Throwable t) {
                    AppErrorListeners.reportCallbackError(t, filter, store);
                }
            }
            kept = new int[n];
            System.arraycopy(matching, 0, kept, 0, n);
        }
        ids = kept;
        if (comparator != null && ids.length > 1) {
            try {
                sort(0, ids.length - 1);
            } catch (RecordStoreException e) {
                // the order reached stays
            }
        }
        nextIndex = -1;
        previousIndex = -1;
    }

    private byte[] record(int id) throws RecordStoreException {
        return store.getRecord(id);
    }

    private int compare(byte[] a, byte[] b, int onError) {
        try {
            return comparator.compare(a, b);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, comparator, store);
            return onError;
        }
    }

    private void sort(int lo, int hi) throws RecordStoreException {
        byte[] pivot = record(ids[(lo + hi) / 2]);
        int i = lo;
        int j = hi;
        do {
            while (i < hi && compare(record(ids[i]), pivot, RecordComparator.PRECEDES) == RecordComparator.PRECEDES) {
                i++;
            }
            while (j > lo && compare(record(ids[j]), pivot, RecordComparator.FOLLOWS) == RecordComparator.FOLLOWS) {
                j--;
            }
            if (i <= j) {
                int t = ids[i];
                ids[i] = ids[j];
                ids[j] = t;
                i++;
                j--;
            }
        } while (i <= j);
        if (lo < j) {
            sort(lo, j);
        }
        if (i < hi) {
            sort(i, hi);
        }
    }

    // ---------------------------------------------------------------- kept updated

    public synchronized void recordAdded(RecordStore recordStore, int recordId) {
        if (store == null) {
            return;
        }
        synchronized (store.lock) {
            // a rebuild since may hold it already, a delete since may have taken it
            if (indexOf(recordId) < 0 && exists(recordId)) {
                insert(recordId);
            }
        }
    }

    private boolean exists(int id) {
        try {
            store.getRecordSize(id);
            return true;
        } catch (RecordStoreException e) {
            return false;
        }
    }

    public synchronized void recordChanged(RecordStore recordStore, int recordId) {
        if (store == null) {
            return;
        }
        synchronized (store.lock) {
            int k = indexOf(recordId);
            if (k >= 0) {
                removeAt(k);
                if (exists(recordId)) {
                    insert(recordId);
                }
            }
        }
    }

    public synchronized void recordDeleted(RecordStore recordStore, int recordId) {
        if (store == null) {
            return;
        }
        synchronized (store.lock) {
            int k = indexOf(recordId);
            if (k >= 0) {
                removeAt(k);
            }
        }
    }

    private void insert(int id) {
        if (filter != null) {
            try {
                if (!filter.matches(store.getRecord(id))) {
                    return;
                }
            } catch (RecordStoreException e) {
                return;
            } catch (Throwable t) {
                AppErrorListeners.reportCallbackError(t, filter, store);
            }
        }
        int[] grown = new int[ids.length + 1];
        grown[0] = id;
        System.arraycopy(ids, 0, grown, 1, ids.length);
        ids = grown;
        int p = 0;
        if (comparator != null) {
            try {
                while (p < ids.length - 1) {
                    byte[] a = record(ids[p]);
                    byte[] b = record(ids[p + 1]);
                    int order;
                    try {
                        order = comparator.compare(a, b);
                    } catch (Throwable t) {
                        AppErrorListeners.reportCallbackError(t, comparator, store);
                        p++;
                        continue;
                    }
                    if (order != RecordComparator.FOLLOWS) {
                        break;
                    }
                    ids[p] = ids[p + 1];
                    ids[p + 1] = id;
                    p++;
                }
            } catch (RecordStoreException e) {
                // stops where it stands
            }
        }
        if (p <= previousIndex) {
            previousIndex++;
            nextIndex++;
        }
    }

    private int indexOf(int id) {
        for (int k = ids.length - 1; k >= 0; k--) {
            if (ids[k] == id) {
                return k;
            }
        }
        return -1;
    }

    private void removeAt(int k) {
        int[] shrunk = new int[ids.length - 1];
        System.arraycopy(ids, 0, shrunk, 0, k);
        System.arraycopy(ids, k + 1, shrunk, k, ids.length - k - 1);
        ids = shrunk;
        if (k <= nextIndex) {
            nextIndex--;
        }
        if (k <= previousIndex) {
            previousIndex--;
        }
    }
}
