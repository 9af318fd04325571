package com.vylo.pim;

import javax.microedition.pim.ToDo;

// A to-do item: its priority runs from 0 to 9.
public class ToDoImpl extends PIMItemImpl implements ToDo {
    public ToDoImpl(PIMListImpl list) {
        super(list);
    }

    int kindDataType(int field) {
        return ToDoListImpl.fieldDataType(field);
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

    void checkIntValue(int field, int value) {
        super.checkIntValue(field, value);
        if (field == PRIORITY && (value < 0 || value > 9)) {
            throw new IllegalArgumentException("Invalid Priority value");
        }
    }
}
