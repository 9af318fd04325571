package midlets;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.List;

import com.vylo.ams.RunnerProbe;

// The user of the runner's test programs: reads what is on the screen and
// chooses commands, once every lifecycle call has returned.
public final class User {
    private User() {
    }

    // Stops the one task the task manager's list shows.
    public static void stopFromTaskList() {
        if (!Wait.until("the task manager shows its task list", new Wait.Condition() {
            public boolean holds() {
                Displayable d = RunnerProbe.managerScreen();
                return d instanceof List && ((List) d).size() > 0 && RunnerProbe.level() == 1
                        && Recorded.noCallRunning();
            }
        })) {
            return;
        }
        Displayable list = RunnerProbe.managerScreen();
        System.out.println("task manager: " + RunnerProbe.describe(list) + "; tasks " + RunnerProbe.tasks(true));
        RunnerProbe.choose(list, 243);
    }

    // Reads the alert in front and acknowledges it.
    public static void answerAlert() {
        if (!Wait.until("an alert is in front", new Wait.Condition() {
            public boolean holds() {
                return RunnerProbe.shownInFront() instanceof Alert && Recorded.noCallRunning();
            }
        })) {
            return;
        }
        Alert a = (Alert) RunnerProbe.shownInFront();
        System.out.println("alert " + typeName(a.getType()) + ": " + a.getTitle() + " / " + a.getString());
        RunnerProbe.chooseOnly(a);
    }

    public static String typeName(AlertType t) {
        if (t == AlertType.ERROR) {
            return "ERROR";
        }
        if (t == AlertType.INFO) {
            return "INFO";
        }
        if (t == AlertType.WARNING) {
            return "WARNING";
        }
        if (t == AlertType.ALARM) {
            return "ALARM";
        }
        if (t == AlertType.CONFIRMATION) {
            return "CONFIRMATION";
        }
        return t == null ? "none" : "another";
    }
}
