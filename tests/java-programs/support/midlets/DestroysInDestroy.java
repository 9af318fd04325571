package midlets;

// Once in front, has the host end the run; ends itself inside destroyApp.
public class DestroysInDestroy extends Recorded {
    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (Wait.untilState(DestroysInDestroy.this, 7)) {
                    Host.setRunLevel(0);
                }
            }
        });
    }

    protected void destroyed() {
        notifyDestroyed();
        say("notifyDestroyed inside destroyApp: state " + state());
    }
}
