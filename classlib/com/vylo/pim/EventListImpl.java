package com.vylo.pim;

import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;

import com.vylo.util.I18nText;

// The event list: its fields and the repeat-rule fields per frequency.
public class EventListImpl extends PIMListImpl implements EventList {
    private static final int[][] FIELDS = {
        {Event.ALARM, PIMItem.INT, 48}, {Event.CLASS, PIMItem.INT, 49}, {Event.END, PIMItem.DATE, 46},
        {Event.LOCATION, PIMItem.STRING, 43}, {Event.NOTE, PIMItem.STRING, 44}, {Event.REVISION, PIMItem.DATE, 1},
        {Event.START, PIMItem.DATE, 47}, {Event.SUMMARY, PIMItem.STRING, 45}, {Event.UID, PIMItem.STRING, 0}};

    protected EventListImpl(String name) {
        super(name, PIM.EVENT_LIST);
        for (int i = 0; i < FIELDS.length; i++) {
            labels.put(new Integer(FIELDS[i][0]), I18nText.pimText(FIELDS[i][2]));
        }
    }

    public static EventListImpl create(String name) {
        return new EventListImpl(name);
    }

    protected int dataTypeOf(int field) {
        return SimpleFields.dataTypeOf(FIELDS, field);
    }

    protected boolean isStringArrayField(int field) {
        return false;
    }

    public String getAttributeLabel(int attribute) {
        throw new IllegalArgumentException("Attribute is not valid");
    }

    public String getArrayElementLabel(int field, int element) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }

    public int stringArraySize(int field) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }

    public int[] getSupportedRepeatRuleFields(int frequency) {
        if (frequency < 16 || frequency > 19) {
            throw new IllegalArgumentException("Unsupported frequency: " + frequency);
        }
        return nativeRepeatRuleFields(frequency);
    }

    private native int[] nativeRepeatRuleFields(int frequency);
}
