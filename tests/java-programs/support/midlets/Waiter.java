package midlets;

// Ends once started.
public class Waiter extends Recorded {
    protected void started() {
        notifyDestroyed();
    }
}
