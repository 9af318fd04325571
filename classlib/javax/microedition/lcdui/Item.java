package javax.microedition.lcdui;

// The base of the components a Form holds. Only what the Display uses so
// far: the owning screen.
public abstract class Item {
    private Screen owner;

    Item() {
    }

    Screen getParent() {
        return owner;
    }

    void setParent(Screen s) {
        owner = s;
    }
}
