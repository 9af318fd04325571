package midlets;

import com.vylo.ams.RunnerProbe;

// Ends once it has had the front and the task manager's start picture, if
// any, is gone.
public class AfterPicture extends Recorded {
    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (Wait.until("in front with no picture up", new Wait.Condition() {
                    public boolean holds() {
                        return state() == 7 && RunnerProbe.level() != 2;
                    }
                })) {
                    notifyDestroyed();
                }
            }
        });
    }
}
