package com.vylo.pim;

import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;

import com.vylo.vm.AsyncNative;

// The event list: its fields and the repeat-rule fields per frequency.
public class EventListImpl extends PlainFieldList implements EventList {
    private static final int[][] FIELDS = {
        {Event.ALARM, PIMItem.INT, 48}, {Event.CLASS, PIMItem.INT, 49}, {Event.END, PIMItem.DATE, 46},
        {Event.LOCATION, PIMItem.STRING, 43}, {Event.NOTE, PIMItem.STRING, 44}, {Event.REVISION, PIMItem.DATE, 1},
        {Event.START, PIMItem.DATE, 47}, {Event.SUMMARY, PIMItem.STRING, 45}, {Event.UID, PIMItem.STRING, 0}};

    protected EventListImpl(String name) {
        super(name, PIM.EVENT_LIST, FIELDS);
    }

    // The kind's data type of a standard field, -1 for any other id; items
    // that belong to no list check their fields with it.
    static int fieldDataType(int field) {
        return SimpleFields.dataTypeOf(FIELDS, field);
    }

    public static EventListImpl create(String name) {
        return new EventListImpl(name);
    }

    public int[] getSupportedRepeatRuleFields(int frequency) {
        if (frequency < 16 || frequency > 19) {
            throw new IllegalArgumentException("Unsupported frequency: " + frequency);
        }
        return nativeRepeatRuleFields(frequency);
    }

    private native int[] nativeRepeatRuleFields(int frequency);

    public Event createEvent() {
        return new EventImpl(this);
    }

    public Event importEvent(Event source) {
        EventImpl item = new EventImpl(this);
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        item.importFrom((EventImpl) source);
        return item;
    }

    public void removeEvent(Event source) throws PIMException {
        if (source == null) {
            throw new NullPointerException();
        }
        checkWritable();
        checkOpen();
        EventImpl item = (EventImpl) source;
        checkStored(item);
        while (AsyncNative.step()) {
            nativeRemove(item);
        }
        item.leaveList();
    }

    private native void nativeRemove(EventImpl item) throws PIMException;
}

