package midlets;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;

import com.vylo.ams.Dialogue;
import com.vylo.ams.RunnerProbe;
import com.vylo.midp.MIDletMap;

// Holds the front with a form while a dialogue (a MIDlet with a display of
// its own) waits for it, then gives it up with setCurrent(null); has it
// back once the dialogue is answered, and ends.
public class Front extends Recorded {
    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                if (!Wait.untilState(Front.this, 7)) {
                    return;
                }
                // Set while in front, the form makes the front wanted.
                Display.getDisplay(Front.this).setCurrent(new Form("Front"));
                MIDletMap mine = MIDletMap.current();
                Dialogue.show("Note", "waiting for the front");
                MIDletMap.setCurrent(mine);  // the dialogue made its own context this thread's
                if (!Wait.until("the dialogue is active", new Wait.Condition() {
                    public boolean holds() {
                        return RunnerProbe.tasks(true).indexOf("Dialogue:6") >= 0;
                    }
                })) {
                    return;
                }
                System.out.println("front " + RunnerProbe.front() + "; " + RunnerProbe.tasks(true));
                Display.getDisplay(Front.this).setCurrent(null);
                if (Wait.until("the dialogue is in front", new Wait.Condition() {
                    public boolean holds() {
                        return RunnerProbe.front().equals("Dialogue");
                    }
                })) {
                    System.out.println("after setCurrent(null): front " + RunnerProbe.front() + "; "
                            + RunnerProbe.tasks(true));
                }
                User.answerAlert();
                if (Wait.untilState(Front.this, 7)) {
                    System.out.println("front " + RunnerProbe.front() + "; " + RunnerProbe.tasks(true));
                }
                notifyDestroyed();
            }
        });
    }
}
