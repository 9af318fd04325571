package javax.microedition.pim;

import java.util.Enumeration;

public interface ToDoList extends PIMList {
    public ToDo createToDo();

    public ToDo importToDo(ToDo item);

    public void removeToDo(ToDo item) throws PIMException;

    public Enumeration items(int field, long startDate, long endDate) throws PIMException;
}
