package com.vylo.pim;

import java.util.Date;
import java.util.Enumeration;

import javax.microedition.pim.Event;
import javax.microedition.pim.RepeatRule;

// An event and its repeat rule. The rule is kept as given; getRepeat hands
// out copies, so a change reaches the event only through setRepeat.
public class EventImpl extends PIMItemImpl implements Event {
    // The commit native reads it by its offset.
    RepeatRule repeat;

    public EventImpl(PIMListImpl list) {
        super(list);
    }

    int kindDataType(int field) {
        return EventListImpl.fieldDataType(field);
    }

    int classField() {
        return CLASS;
    }

    protected boolean isRevisionField(int field) {
        return field == REVISION;
    }

    protected boolean isUidField(int field) {
        return field == UID;
    }

    public RepeatRule getRepeat() {
        if (repeat == null) {
            return null;
        }
        RepeatRule copy = new RepeatRule();
        int[] fields = repeat.getFields();
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == RepeatRule.END) {
                copy.setDate(RepeatRule.END, repeat.getDate(RepeatRule.END));
            } else {
                copy.setInt(fields[i], repeat.getInt(fields[i]));
            }
        }
        for (Enumeration e = repeat.getExceptDates(); e.hasMoreElements();) {
            copy.addExceptDate(((Date) e.nextElement()).getTime());
        }
        return copy;
    }

    public void setRepeat(RepeatRule value) {
        repeat = value;
        modified = true;
    }
}
