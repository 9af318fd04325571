package com.vylo.pim;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

import com.vylo.util.I18nText;

// The to-do list and its fields.
public class ToDoListImpl extends PIMListImpl implements ToDoList {
    private static final int[][] FIELDS = {
        {ToDo.CLASS, PIMItem.INT, 52}, {ToDo.COMPLETED, PIMItem.BOOLEAN, 56},
        {ToDo.COMPLETION_DATE, PIMItem.DATE, 54}, {ToDo.DUE, PIMItem.DATE, 55}, {ToDo.NOTE, PIMItem.STRING, 50},
        {ToDo.PRIORITY, PIMItem.INT, 53}, {ToDo.REVISION, PIMItem.DATE, 1}, {ToDo.SUMMARY, PIMItem.STRING, 51},
        {ToDo.UID, PIMItem.STRING, 0}};

    protected ToDoListImpl(String name) {
        super(name, PIM.TODO_LIST);
        for (int i = 0; i < FIELDS.length; i++) {
            labels.put(new Integer(FIELDS[i][0]), I18nText.pimText(FIELDS[i][2]));
        }
    }

    public static ToDoListImpl create(String name) {
        return new ToDoListImpl(name);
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
}
