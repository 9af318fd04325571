package com.vylo.pim;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.util.Enumeration;
import java.util.NoSuchElementException;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;

import com.vylo.vm.AsyncNative;

// Items read out of a list's store one at a time, each record read by the
// vCard/vCalendar reader and filtered here. One item is fetched ahead, so
// an empty result is known at once; the item fetched last is also where
// the store continues.
public final class PIMItemEnumeration implements Enumeration {
    static final int ALL = 0;
    static final int BY_ITEM = 1;
    static final int BY_STRING = 2;
    static final int BY_CATEGORY = 3;
    static final int BY_DATE = 4;

    private PIMItemImpl next;
    private final PIMListImpl list;
    private PIMItemImpl matchingItem;
    private String matchingValue;
    private int field;
    private long start;
    private long end;
    private String category;
    private int mode;

    PIMItemEnumeration(PIMListImpl list) {
        this.list = list;
        advance();
    }

    PIMItemEnumeration(PIMListImpl list, PIMItem matchingItem) {
        this.list = list;
        this.matchingItem = (PIMItemImpl) matchingItem;
        mode = BY_ITEM;
        advance();
    }

    // Mode BY_STRING keeps the value as the text searched for, BY_CATEGORY
    // as the category (null: items without one).
    PIMItemEnumeration(PIMListImpl list, String value, int mode) {
        this.list = list;
        this.mode = mode;
        if (mode == BY_STRING) {
            matchingValue = value;
        } else {
            category = value;
        }
        advance();
    }

    PIMItemEnumeration(PIMListImpl list, int field, long start, long end) {
        this.list = list;
        this.field = field;
        this.start = start;
        this.end = end;
        mode = BY_DATE;
        advance();
    }

    public boolean hasMoreElements() {
        return next != null;
    }

    public Object nextElement() {
        if (next == null) {
            throw new NoSuchElementException();
        }
        PIMItemImpl current = next;
        advance();
        return current;
    }

    // ---------------------------------------------------------------- fetching

    private void advance() {
        PIMItemImpl position = next;
        while (true) {
            byte[] record = null;
            while (AsyncNative.step()) {
                record = nativeNext(position, list);
            }
            PIMItemImpl item = decodeItem(record);
            if (item == null) {
                // A record the reader rejects is skipped by its UID line;
                // without one, or at the end, the enumeration ends.
                position = skipPosition(record, position);
                if (position == null) {
                    next = null;
                    return;
                }
                continue;
            }
            item.modified = false;
            item.list = list;
            if (accepts(item)) {
                next = item;
                return;
            }
            position = item;
        }
    }

    private static int lengthOf(byte[] record) {
        if (record == null || record.length < 4) {
            return 0;
        }
        return (record[0] & 0xFF) << 24 | (record[1] & 0xFF) << 16 | (record[2] & 0xFF) << 8 | (record[3] & 0xFF);
    }

    // The item of a native record (its length, then UTF-8 text), or null.
    PIMItemImpl decodeItem(byte[] record) {
        if (record == null) {
            return null;
        }
        try {
            DataInputStream in = new DataInputStream(new ByteArrayInputStream(record));
            int n = in.readInt();
            if (n <= 0) {
                return null;
            }
            byte[] text = new byte[n];
            if (in.read(text, 0, n) != n) {
                return null;
            }
            PIMImpl pim = (PIMImpl) PIM.getInstance();
            return (PIMItemImpl) pim.fromSerialFormat(new ByteArrayInputStream(text), "UTF-8", list)[0];
        } catch (Throwable e) {
            return null;
        }
    }

    // Where the store continues after a rejected record: a stand-in item
    // holding the id of the record's "UID:" line. Null ends the
    // enumeration: no record, a zero length, no UID line, or an id that
    // does not lie beyond the previous one (which could go round forever).
    private static PIMItemImpl skipPosition(byte[] record, PIMItemImpl previous) {
        int n = lengthOf(record);
        if (n <= 0 || n > record.length - 4) {
            return null;
        }
        String uid = uidLine(record, n);
        if (uid == null || (previous != null && idOf(uid) <= idOf(previous.uid))) {
            return null;
        }
        PIMItemImpl position = new ContactImpl(null);
        position.uid = uid;
        return position;
    }

    // The hex id after "UID:" at the start of a line of the record's text.
    private static String uidLine(byte[] record, int n) {
        for (int i = 4; i + 4 <= 4 + n; i++) {
            boolean lineStart = i == 4 || record[i - 1] == '\n';
            if (!lineStart || record[i] != 'U' || record[i + 1] != 'I' || record[i + 2] != 'D' || record[i + 3] != ':') {
                continue;
            }
            StringBuffer id = new StringBuffer();
            for (int k = i + 4; k < 4 + n && id.length() < 8 && Character.digit((char) record[k], 16) >= 0; k++) {
                id.append((char) record[k]);
            }
            return id.length() > 0 ? id.toString() : null;
        }
        return null;
    }

    private static long idOf(String uid) {
        try {
            return Long.parseLong(uid, 16);
        } catch (RuntimeException e) {
            return -1;
        }
    }

    // ---------------------------------------------------------------- filters

    private boolean accepts(PIMItemImpl item) {
        switch (mode) {
        case BY_ITEM: return matchItem(item);
        case BY_STRING: return matchString(item);
        case BY_CATEGORY: return matchCategory(item);
        case BY_DATE: return matchDateRange(item);
        default: return true;
        }
    }

    // Every field the matching item holds values in must match.
    private boolean matchItem(PIMItemImpl candidate) {
        int[] wanted = matchingItem.getFields();
        if (candidate.getFields().length < wanted.length) {
            return false;
        }
        for (int i = 0; i < wanted.length; i++) {
            PIMFieldValues mine = candidate.valuesOf(wanted[i]);
            if (mine == null || mine.count == 0 || !mine.matches(matchingItem.valuesOf(wanted[i]))) {
                return false;
            }
        }
        return true;
    }

    // A string or string-array value that contains the text, ignoring case.
    private boolean matchString(PIMItemImpl candidate) {
        int[] fields = candidate.getFields();
        for (int f = 0; f < fields.length; f++) {
            int type = list.getFieldDataType(fields[f]);
            int n = candidate.countValues(fields[f]);
            for (int i = 0; i < n; i++) {
                if (type == PIMItem.STRING) {
                    String s = candidate.getString(fields[f], i);
                    if (s != null && StringFieldValues.containsIgnoreCase(s, matchingValue)) {
                        return true;
                    }
                } else if (type == PIMItem.STRING_ARRAY) {
                    String[] elements = candidate.getStringArray(fields[f], i);
                    for (int k = 0; elements != null && k < elements.length; k++) {
                        if (elements[k] != null && StringFieldValues.containsIgnoreCase(elements[k], matchingValue)) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    private boolean matchCategory(PIMItemImpl candidate) {
        String[] categories = candidate.getCategories();
        if (category == null) {
            return categories.length == 0;
        }
        for (int i = 0; i < categories.length; i++) {
            if (category.equals(categories[i])) {
                return true;
            }
        }
        return false;
    }

    private boolean matchDateRange(PIMItemImpl candidate) {
        if (candidate.countValues(field) == 0) {
            return false;
        }
        long v = candidate.getDate(field, 0);
        return start <= v && v <= end;
    }

    // The record of the item after the previous one (its uid), or null.
    private native byte[] nativeNext(PIMItemImpl previous, PIMListImpl list);
}
