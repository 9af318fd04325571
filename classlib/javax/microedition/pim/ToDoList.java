package javax.microedition.pim;

public interface ToDoList extends PIMList {
}
