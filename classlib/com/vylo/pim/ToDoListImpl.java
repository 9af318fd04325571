package com.vylo.pim;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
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

    public static ToDoListImpl create(String name) {
        return new ToDoListImpl(name);
    }
}
