package midlets;

import javax.microedition.lcdui.AlertType;

import com.vylo.ams.RunnerProbe;
import com.vylo.ams.TaskManager;

// Pauses itself, so that the task manager shows its task list; then two
// alerts of the manager come, the second while the first is up.
public class AlertsOverList extends Recorded {
    protected void started() {
        notifyPaused();
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (Wait.until("the task list shows", new Wait.Condition() {
                    public boolean holds() {
                        return RunnerProbe.level() == 1;
                    }
                })) {
                    TaskManager.showAlert("first alert", AlertType.INFO);
                    TaskManager.showAlert("second alert", AlertType.WARNING);
                }
            }
        });
    }
}
