package midlets;

// Never returns from startApp.
public class StuckInStart extends Recorded {
    protected void started() {
        hang();
    }
}
