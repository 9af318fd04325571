package midlets;

// Pauses itself from inside startApp.
public class PausesInStart extends Recorded {
    protected void started() {
        notifyPaused();
        say("notifyPaused: state " + state());
    }
}
