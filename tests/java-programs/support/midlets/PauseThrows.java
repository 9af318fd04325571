package midlets;

// Fails in pauseApp. Once in front it has the host send the VM to the
// background, and back to the foreground once it is gone.
public class PauseThrows extends Recorded {
    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (!Wait.untilState(PauseThrows.this, 7)) {
                    return;
                }
                Host.setRunLevel(1);
                if (Wait.untilState(PauseThrows.this, -1)) {
                    Host.setRunLevel(3);
                }
            }
        });
    }

    protected void paused() {
        throw new RuntimeException("pause failed");
    }
}
