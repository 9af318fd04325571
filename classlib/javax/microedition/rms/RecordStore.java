package javax.microedition.rms;

import com.vylo.ams.TaskManager;
import com.vylo.rms.RecordStoreFile;
import com.vylo.rms.RecordStoreImpl;
import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

// A suite's record store. Every opener of one store (same suite storage
// prefix, same name) shares one instance and its open count; the records
// live in RecordStoreImpl. Opening, deleting and listing lock the class;
// record operations lock the instance's lock, and the last close takes both
// (class first) so that no open can meet a store half closed. Listeners are
// told after the lock is released: one that reads an enumeration, opens a
// store or waits for another thread cannot close a cycle of locks with it.
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;
    // AUTHMODE_ANY without writing by other suites.
    private static final int AUTHMODE_ANY_READ_ONLY = 2;
    private static final int MAX_NAME = 32;

    static final int RECORD_ADDED = 18;
    static final int RECORD_CHANGED = 19;
    static final int RECORD_DELETED = 20;

    private static final ObjectList openStores = new ObjectList(4, 4);

    private RecordStoreImpl impl;
    final Object lock = new Object();
    private String storePrefix;
    private String name;
    private int openCount;
    private int mode;
    private final ObjectList listeners = new ObjectList(3, 3);

    private RecordStore() {
    }

    // ---------------------------------------------------------------- opening

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        return open(recordStoreName, null, createIfNecessary, AUTHMODE_PRIVATE);
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary, int authmode,
            boolean writable) throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        return open(recordStoreName, null, createIfNecessary, modeOf(authmode, writable));
    }

    public static RecordStore openRecordStore(String recordStoreName, String vendorName, String suiteName)
            throws RecordStoreException, RecordStoreNotFoundException {
        if (vendorName == null || suiteName == null) {
            throw new IllegalArgumentException();
        }
        String prefix = TaskManager.suiteStorageDir(vendorName, suiteName);
        if (prefix == null) {
            throw new RecordStoreNotFoundException();
        }
        return open(recordStoreName, prefix, false, AUTHMODE_PRIVATE);
    }

    private static int modeOf(int authmode, boolean writable) {
        if (authmode != AUTHMODE_PRIVATE && authmode != AUTHMODE_ANY) {
            throw new IllegalArgumentException();
        }
        return authmode == AUTHMODE_ANY && !writable ? AUTHMODE_ANY_READ_ONLY : authmode;
    }

    private static synchronized RecordStore open(String name, String prefix, boolean create, int mode)
            throws RecordStoreException {
        if (name.length() < 1 || name.length() > MAX_NAME) {
            throw new IllegalArgumentException();
        }
        String caller = callerPrefix();
        String storePrefix = prefix != null ? prefix : caller;
        RecordStore found = find(storePrefix, name);
        if (found != null) {
            if (found.mode == AUTHMODE_PRIVATE && !storePrefix.equals(caller)) {
                throw new SecurityException();
            }
            found.openCount++;
            return found;
        }
        RecordStoreImpl impl = new RecordStoreImpl();
        impl.open(caller, storePrefix, name, create, mode);
        RecordStore store = new RecordStore();
        store.impl = impl;
        store.storePrefix = storePrefix;
        store.name = name;
        store.openCount = 1;
        store.mode = impl.getMode();
        synchronized (openStores) {
            openStores.addElement(store);
        }
        return store;
    }

    private static RecordStore find(String storePrefix, String name) {
        synchronized (openStores) {
            for (int i = 0; i < openStores.size(); i++) {
                RecordStore s = (RecordStore) openStores.elementAt(i);
                if (s.storePrefix.equals(storePrefix) && s.name.equals(name)) {
                    return s;
                }
            }
        }
        return null;
    }

    // The running suite's storage prefix; "" outside any suite.
    private static String callerPrefix() {
        String prefix = TaskManager.currentSuiteStorageDir();
        return prefix == null ? "" : prefix;
    }

    public static synchronized void deleteRecordStore(String recordStoreName)
            throws RecordStoreException, RecordStoreNotFoundException {
        String caller = callerPrefix();
        if (find(caller, recordStoreName) != null) {
            throw new RecordStoreException();
        }
        RecordStoreFile.deleteStore(caller, recordStoreName);
    }

    public static synchronized String[] listRecordStores() {
        return RecordStoreFile.listStores(callerPrefix());
    }

    // ---------------------------------------------------------------- checks

    private void checkOpen() throws RecordStoreNotOpenException {
        if (openCount <= 0) {
            throw new RecordStoreNotOpenException();
        }
    }

    private void checkOwner() {
        if (!callerPrefix().equals(storePrefix)) {
            throw new SecurityException();
        }
    }

    private void checkWritable() {
        if (mode != AUTHMODE_ANY) {
            checkOwner();
        }
    }

    private static void checkRange(byte[] data, int offset, int numBytes) {
        if (numBytes != 0 && (offset >= data.length || offset < 0 || numBytes < 0
                || offset + numBytes > data.length || offset + numBytes < 0)) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    // ---------------------------------------------------------------- the store

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (RecordStore.class) {
            synchronized (lock) {
                checkOpen();
                if (--openCount > 0) {
                    return;
                }
                synchronized (openStores) {
                    openStores.removeElement(this);
                }
                impl.close();
            }
        }
    }

    public String getName() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return name;
        }
    }

    public int getVersion() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return impl.getVersion();
        }
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return impl.getNumRecords();
        }
    }

    public int getSize() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return impl.getDataEnd();
        }
    }

    public int getSizeAvailable() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return impl.sizeAvailable();
        }
    }

    public long getLastModified() throws RecordStoreNotOpenException {
        synchronized (lock) {
            checkOpen();
            return impl.getLastModified();
        }
    }

    public int getNextRecordID() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return impl.getNextId();
        }
    }

    public void setMode(int authmode, boolean writable) throws RecordStoreException {
        synchronized (lock) {
            checkOpen();
            checkOwner();
            impl.setMode(modeOf(authmode, writable));
        }
    }

    // ---------------------------------------------------------------- listeners

    public void addRecordListener(RecordListener listener) {
        synchronized (lock) {
            if (!listeners.contains(listener)) {
                listeners.addElement(listener);
            }
        }
    }

    public void removeRecordListener(RecordListener listener) {
        synchronized (lock) {
            listeners.removeElement(listener);
        }
    }

    // The listeners to tell of a change, taken under lock before the change
    // is made; null when there are none.
    private Object[] listenersToTell() {
        if (listeners.isEmpty()) {
            return null;
        }
        Object[] told = new Object[listeners.size()];
        listeners.copyInto(told);
        return told;
    }

    // Called after the change is written, with lock released. A listener's
    // exception does not stop the others.
    private void notifyListeners(Object[] told, int code, int id) {
        if (told == null) {
            return;
        }
        for (int i = 0; i < told.length; i++) {
            RecordListener l = (RecordListener) told[i];
            try {
                if (code == RECORD_ADDED) {
                    l.recordAdded(this, id);
                } else if (code == RECORD_CHANGED) {
                    l.recordChanged(this, id);
                } else if (code == RECORD_DELETED) {
                    l.recordDeleted(this, id);
                }
            } catch (Throwable t) {
                AppErrorListeners.reportCallbackError(t, l, this);
            }
        }
    }

    // ---------------------------------------------------------------- records

    public int addRecord(byte[] data, int offset, int numBytes)
            throws RecordStoreNotOpenException, RecordStoreException, RecordStoreFullException {
        checkRange(data, offset, numBytes);
        int id;
        Object[] told;
        synchronized (lock) {
            checkOpen();
            checkWritable();
            told = listenersToTell();
            id = impl.addRecord(data, offset, numBytes);
        }
        notifyListeners(told, RECORD_ADDED, id);
        return id;
    }

    public void deleteRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        Object[] told;
        synchronized (lock) {
            checkOpen();
            checkWritable();
            told = listenersToTell();
            impl.deleteRecord(recordId);
        }
        notifyListeners(told, RECORD_DELETED, recordId);
    }

    public int getRecordSize(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return impl.getRecordSize(recordId);
        }
    }

    public int getRecord(int recordId, byte[] buffer, int offset)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return impl.getRecord(recordId, buffer, offset);
        }
    }

    public byte[] getRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return impl.getRecord(recordId);
        }
    }

    public void setRecord(int recordId, byte[] newData, int offset, int numBytes)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException,
            RecordStoreFullException {
        if (newData != null) {
            checkRange(newData, offset, numBytes);
        }
        Object[] told;
        synchronized (lock) {
            checkOpen();
            checkWritable();
            if (newData == null && numBytes > 0) {
                throw new NullPointerException();
            }
            told = listenersToTell();
            impl.setRecord(recordId, newData, offset, numBytes);
        }
        notifyListeners(told, RECORD_CHANGED, recordId);
    }

    public RecordEnumeration enumerateRecords(RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) throws RecordStoreNotOpenException {
        checkOpen();
        return new RecordEnumerationImpl(this, filter, comparator, keepUpdated);
    }

    // ---------------------------------------------------------------- for enumerations

    boolean isOpen() {
        return openCount > 0;
    }

    int[] getRecordIDs() {
        synchronized (lock) {
            return impl.getRecordIDs();
        }
    }
}
