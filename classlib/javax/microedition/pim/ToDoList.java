package javax.microedition.pim;

public interface ToDoList extends PIMList {
    public ToDo createToDo();

    public ToDo importToDo(ToDo item);

    public void removeToDo(ToDo item) throws PIMException;
}
