package com.vylo.pim;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMList;

import com.vylo.ams.SuitePermissions;
import com.vylo.vm.AsyncNative;
import com.vylo.vm.Cleanup;

// The one PIM object: list opening with its permission checks, list names
// and serial formats. It holds one use of the store's connection.
public final class PIMImpl extends PIM implements Cleanup {
    private static final String[] VCARD_FORMATS = {"VCARD/2.1", "VCARD/3.0"};
    private static final String[] VCALENDAR_FORMATS = {"VCALENDAR/1.0"};
    private static final String[] PERMISSION_LISTS = {"ContactList", "EventList", "ToDoList"};

    public PIMImpl() {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeConnect();
        }
        if (result < 0) {
            // The lists meet the failure in their own natives.
            new IOException("PIM store not available").printStackTrace();
        }
    }

    public PIMList openPIMList(int type, int mode) throws PIMException {
        return openPIMList(type, mode, "");
    }

    public PIMList openPIMList(int type, int mode, String name) throws PIMException {
        checkArguments(type, mode, name);
        String list = "javax.microedition.pim." + PERMISSION_LISTS[type - 1];
        if ((mode & PIM.READ_ONLY) != 0) {
            SuitePermissions.check(list + ".read");
        }
        if ((mode & PIM.WRITE_ONLY) != 0) {
            SuitePermissions.check(list + ".write");
        }
        return openChecked(type, mode, name);
    }

    // For the readers that build items without a target list: no permission checks.
    public PIMList openListInternal(int type, int mode) throws PIMException {
        return openListInternal(type, mode, "");
    }

    public PIMList openListInternal(int type, int mode, String name) throws PIMException {
        checkArguments(type, mode, name);
        return openChecked(type, mode, name);
    }

    private static void checkArguments(int type, int mode, String name) {
        checkMode(mode);
        checkListType(type);
        if (name == null) {
            throw new NullPointerException("The name is null");
        }
    }

    private static PIMList openChecked(int type, int mode, String name) throws PIMException {
        PIMListImpl list = PIMListImpl.findOpen(name, type, mode);
        if (list == null) {
            if (type == PIM.CONTACT_LIST) {
                list = ContactListImpl.create(name);
            } else if (type == PIM.EVENT_LIST) {
                list = EventListImpl.create(name);
            } else {
                list = ToDoListImpl.create(name);
            }
        }
        PIMListImpl.open(list, mode);
        return list;
    }

    public String[] listPIMLists(int type) {
        checkListType(type);
        SuitePermissions.check("javax.microedition.pim." + PERMISSION_LISTS[type - 1] + ".read");
        return decodeNameList(nativeListNames(type));
    }

    public String[] supportedSerialFormats(int type) {
        checkListType(type);
        return type == PIM.CONTACT_LIST ? VCARD_FORMATS : VCALENDAR_FORMATS;
    }

    static void checkMode(int mode) {
        if (mode != PIM.READ_ONLY && mode != PIM.WRITE_ONLY && mode != PIM.READ_WRITE) {
            throw new IllegalArgumentException();
        }
    }

    static void checkListType(int type) {
        if (type != PIM.CONTACT_LIST && type != PIM.EVENT_LIST && type != PIM.TODO_LIST) {
            throw new IllegalArgumentException("Incorrect list type");
        }
    }

    // A name-list record: a count, then per name its length and its bytes.
    public static String[] decodeNameList(byte[] record) {
        if (record.length == 0) {
            return new String[0];
        }
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(record));
        String[] names;
        try {
            names = new String[in.readInt()];
        } catch (IOException e) {
            e.printStackTrace();
            return new String[0];
        }
        try {
            for (int i = 0; i < names.length; i++) {
                byte[] bytes = new byte[in.readInt()];
                in.read(bytes, 0, bytes.length);
                names[i] = new String(bytes);
            }
        } catch (IOException e) {
            e.printStackTrace();
        }
        return names;
    }

    public void finalize() {
        release();
    }

    private native int nativeConnect();

    private native void release();

    private static native byte[] nativeListNames(int type);
}
