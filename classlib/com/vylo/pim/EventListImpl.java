package com.vylo.pim;

import java.util.Date;
import java.util.Enumeration;
import java.util.Vector;

import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;

import com.vylo.vm.AsyncNative;

// The event list: its fields, the repeat-rule fields per frequency and the
// date search, which expands repeating events.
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

    // ---------------------------------------------------------------- date search

    // The events with an occurrence in [start, end], by that occurrence.
    public Enumeration items(int searchType, long start, long end, boolean initialEventOnly) throws PIMException {
        if (start > end) {
            throw new IllegalArgumentException("ending date is greater than starting date");
        }
        checkReadable();
        checkOpen();
        if (searchType < STARTING || searchType > OCCURRING) {
            throw new IllegalArgumentException("Invalid search type");
        }
        Vector all = new Vector(10, 0);
        for (Enumeration e = new PIMItemEnumeration(this); e.hasMoreElements();) {
            all.addElement(e.nextElement());
        }
        Vector found = new Vector(10, 0);
        Vector times = new Vector(10, 0);
        for (int i = 0; i < all.size(); i++) {
            long t = matchOccurrence((EventImpl) all.elementAt(i), searchType, start, end, initialEventOnly);
            if (t > 0) {
                found.addElement(all.elementAt(i));
                times.addElement(new Long(t));
            }
        }
        sortByTime(found, times);
        return found.elements();
    }

    // Stable: equal times keep list order.
    private static void sortByTime(Vector items, Vector times) {
        for (boolean swapped = items.size() > 1; swapped;) {
            swapped = false;
            for (int i = 0; i + 1 < items.size(); i++) {
                if (((Long) times.elementAt(i)).longValue() > ((Long) times.elementAt(i + 1)).longValue()) {
                    Object t = times.elementAt(i);
                    times.setElementAt(times.elementAt(i + 1), i);
                    times.setElementAt(t, i + 1);
                    Object item = items.elementAt(i);
                    items.setElementAt(items.elementAt(i + 1), i);
                    items.setElementAt(item, i + 1);
                    swapped = true;
                }
            }
        }
    }

    private static long firstDate(EventImpl event, int field) {
        PIMFieldValues values = event.valuesOf(field);
        return values != null && values.count > 0 ? event.getDate(field, 0) : Long.MIN_VALUE;
    }

    // Window bounds widened by an event's duration stay within a long.
    static long saturatedAdd(long a, long b) {
        long sum = a + b;
        if (b > 0 && sum < a) {
            return Long.MAX_VALUE;
        }
        if (b < 0 && sum > a) {
            return Long.MIN_VALUE;
        }
        return sum;
    }

    // The event's occurrence the search finds, or 0 for none; an
    // occurrence at or before the epoch counts as none.
    public static long matchOccurrence(EventImpl event, int searchType, long start, long end,
            boolean initialEventOnly) {
        long evStart = firstDate(event, Event.START);
        long evEnd = firstDate(event, Event.END);
        if (evStart == Long.MIN_VALUE) {
            if (evEnd == Long.MIN_VALUE) {
                return 0;
            }
            evStart = evEnd;
        } else if (evEnd == Long.MIN_VALUE) {
            evEnd = evStart;
        }
        if (evStart > end) {
            return 0;
        }
        RepeatRule rule = event.getRepeat();
        if (initialEventOnly || rule == null) {
            return inRange(searchType, evStart, evEnd, start, end) ? evStart : 0;
        }
        long duration = evEnd - evStart;
        Enumeration dates;
        try {
            dates = rule.dates(evStart, saturatedAdd(start, -duration), saturatedAdd(end, duration));
        } catch (IllegalArgumentException e) {
            return 0;  // an end before the start leaves no window
        }
        while (dates.hasMoreElements()) {
            long d = ((Date) dates.nextElement()).getTime();
            if (d > end) {
                return 0;
            }
            if (inRange(searchType, d, saturatedAdd(d, duration), start, end)) {
                return d;
            }
        }
        return 0;
    }

    static boolean inRange(int searchType, long s, long e, long start, long end) {
        switch (searchType) {
        case STARTING: return start <= s && s <= end;
        case ENDING: return start <= e && e <= end;
        default: return s <= end && e >= start;
        }
    }
}

