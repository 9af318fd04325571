package com.vylo.pim;

import java.util.Enumeration;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;

import com.vylo.vm.AsyncNative;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

// The to-do list and its fields.
public class ToDoListImpl extends PlainFieldList implements ToDoList {
    private static final int[][] FIELDS = {
        {ToDo.CLASS, PIMItem.INT, 52}, {ToDo.COMPLETED, PIMItem.BOOLEAN, 56},
        {ToDo.COMPLETION_DATE, PIMItem.DATE, 54}, {ToDo.DUE, PIMItem.DATE, 55}, {ToDo.NOTE, PIMItem.STRING, 50},
        {ToDo.PRIORITY, PIMItem.INT, 53}, {ToDo.REVISION, PIMItem.DATE, 1}, {ToDo.SUMMARY, PIMItem.STRING, 51},
        {ToDo.UID, PIMItem.STRING, 0}};

    protected ToDoListImpl(String name) {
        super(name, PIM.TODO_LIST, FIELDS);
    }

    // The kind's data type of a standard field, -1 for any other id; items
    // that belong to no list check their fields with it.
    static int fieldDataType(int field) {
        return SimpleFields.dataTypeOf(FIELDS, field);
    }

    public static ToDoListImpl create(String name) {
        return new ToDoListImpl(name);
    }

    public ToDo createToDo() {
        return new ToDoImpl(this);
    }

    public ToDo importToDo(ToDo source) {
        ToDoImpl item = new ToDoImpl(this);
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        item.importFrom((PIMItemImpl) source);
        return item;
    }

    public void removeToDo(ToDo source) throws PIMException {
        if (source == null) {
            throw new NullPointerException();
        }
        checkWritable();
        checkOpen();
        ToDoImpl item = (ToDoImpl) source;
        checkStored(item);
        while (AsyncNative.step()) {
            nativeRemove(item);
        }
        item.leaveList();
    }

    private native void nativeRemove(ToDoImpl item) throws PIMException;

    // The to-do items whose first value of the date field lies in [start, end].
    public Enumeration items(int field, long start, long end) throws PIMException {
        checkReadable();
        checkOpen();
        checkValidField(field);
        checkSupportedField(field);
        if (dataTypeOf(field) != PIMItem.DATE) {
            throw new IllegalArgumentException("Invalid field data type");
        }
        if (start > end) {
            throw new IllegalArgumentException("End date is less than start date");
        }
        return new PIMItemEnumeration(this, field, start, end);
    }
}
