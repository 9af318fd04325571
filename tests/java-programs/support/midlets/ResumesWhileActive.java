package midlets;

// Asks to be resumed while it is active in front, then ends.
public class ResumesWhileActive extends Recorded {
    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (!Wait.untilState(ResumesWhileActive.this, 7)) {
                    return;
                }
                resumeRequest();
                say("resumeRequest while active: state 7 -> " + state());
                notifyDestroyed();
            }
        });
    }
}
