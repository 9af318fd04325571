package com.vylo.pim;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Vector;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;

import com.vylo.ams.SuitePermissions;
import com.vylo.util.I18nText;
import com.vylo.vm.AsyncNative;
import com.vylo.vm.Cleanup;

// The one PIM object: list opening with its permission checks, list names
// and serial formats. It holds one use of the store's connection.
public final class PIMImpl extends PIM implements Cleanup {
    private static final String[] PERMISSION_LISTS = {"ContactList", "EventList", "ToDoList"};
    // The question names what is read or changed: "your contacts", "your
    // calendar", "your to-do list".
    private static final int DATA_TEXTS = 353;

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
        if ((mode & PIM.READ_ONLY) != 0) {
            checkPermission(type, ".read");
        }
        if ((mode & PIM.WRITE_ONLY) != 0) {
            checkPermission(type, ".write");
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
        checkPermission(type, ".read");
        return decodeNameList(nativeListNames(type));
    }

    private static void checkPermission(int type, String access) {
        SuitePermissions.check("javax.microedition.pim." + PERMISSION_LISTS[type - 1] + access,
            I18nText.text(DATA_TEXTS + type - 1));
    }

    public String[] supportedSerialFormats(int type) {
        checkListType(type);
        return type == PIM.CONTACT_LIST ? VCardWriter.FORMATS : VCalendarWriter.FORMATS;
    }

    private static boolean isFormatOf(int type, String format) {
        String[] formats = type == PIM.CONTACT_LIST ? VCardWriter.FORMATS : VCalendarWriter.FORMATS;
        for (int i = 0; i < formats.length; i++) {
            if (formats[i].equals(format)) {
                return true;
            }
        }
        return false;
    }

    public PIMItem[] fromSerialFormat(InputStream is, String enc) throws PIMException, UnsupportedEncodingException {
        return fromSerialFormat(is, enc, null);
    }

    // Reads one vCard or vCalendar object; with a target the items are made
    // in that list (the item enumeration), else they belong to no list.
    public PIMItem[] fromSerialFormat(InputStream is, String enc, PIMListImpl target)
            throws PIMException, UnsupportedEncodingException {
        if (is == null) {
            throw new NullPointerException();
        }
        if (enc == null) {
            enc = "UTF-8";
        }
        VCardParser parser = new VCardParser(is, target, enc);
        Vector items;
        try {
            items = parser.parse();
        } catch (RuntimeException e) {
            // malformed input of any kind is the caller's PIMException
            items = null;
        }
        // the message names the line and property that refused the object
        if (items == null) {
            throw new PIMException(parser.failure != null ? parser.failure : "Internal error",
                PIMException.GENERAL_ERROR);
        }
        if (items.isEmpty()) {
            // an object was read, but none of its items could be made
            throw new PIMException(parser.failure != null ? parser.failure : "The item could not be read",
                PIMException.GENERAL_ERROR);
        }
        PIMItem[] result = new PIMItem[items.size()];
        items.copyInto(result);
        return result;
    }

    public void toSerialFormat(PIMItem item, OutputStream os, String enc, String dataFormat)
            throws PIMException, UnsupportedEncodingException {
        if (os == null || dataFormat == null || item == null) {
            throw new NullPointerException();
        }
        if (enc == null) {
            enc = "UTF-8";
        }
        try {
            if (item instanceof ContactImpl) {
                if (!isFormatOf(PIM.CONTACT_LIST, dataFormat)) {
                    throw new PIMException("Provided serial format is not supported", PIMException.UNSUPPORTED_VERSION);
                }
                writeContact((ContactImpl) item, new VCardWriter(os, dataFormat, enc));
            } else if (item instanceof EventImpl || item instanceof ToDoImpl) {
                if (!isFormatOf(item instanceof EventImpl ? PIM.EVENT_LIST : PIM.TODO_LIST, dataFormat)) {
                    throw new PIMException("VCALENDAR version incorrect", PIMException.UNSUPPORTED_VERSION);
                }
                writeCalendarItem((PIMItemImpl) item, new VCalendarWriter(os, enc));
            }
        } catch (UnsupportedEncodingException e) {
            throw e;
        } catch (IOException e) {
            throw new PIMException("IO Error", PIMException.GENERAL_ERROR);
        }
    }

    private static void writeContact(ContactImpl contact, VCardWriter writer) throws IOException {
        int[] fields = contact.getFields();
        writer.begin();
        String[] categories = contact.getCategories();
        if (categories.length > 0) {
            writer.writeCategories(categories);
        }
        for (int i = 0; i < fields.length; i++) {
            writer.writeField(fields[i], contact);
        }
        writer.end();
    }

    private static void writeCalendarItem(PIMItemImpl item, VCalendarWriter writer) throws IOException {
        boolean event = item instanceof EventImpl;
        writer.beginCalendar();
        if (event) {
            writer.beginEvent();
        } else {
            writer.beginToDo();
        }
        String[] categories = item.getCategories();
        if (categories.length > 0) {
            writer.writeCategories(categories);
        }
        int[] fields = item.getFields();
        for (int i = 0; i < fields.length; i++) {
            if (event) {
                writer.writeEventField(fields[i], item);
            } else {
                writer.writeToDoField(fields[i], item);
            }
        }
        if (event) {
            RepeatRule rule = ((EventImpl) item).getRepeat();
            if (rule != null) {
                writer.writeRepeat(rule);
            }
            writer.endEvent();
        } else {
            writer.endToDo();
        }
        writer.endCalendar();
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
