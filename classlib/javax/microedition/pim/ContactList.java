package javax.microedition.pim;

public interface ContactList extends PIMList {
}
