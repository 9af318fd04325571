import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.midlet.MIDlet;

// Prints each lifecycle call; shows a form, and once started again after
// a pause ends itself.
public class TwoSecond extends MIDlet {
    private int starts;

    protected void startApp() {
        starts++;
        System.out.println("Second startApp " + starts);
        if (starts == 1) {
            Form form = new Form("Second");
            form.append("running");
            Display.getDisplay(this).setCurrent(form);
        } else {
            System.out.println("Second ends itself");
            notifyDestroyed();
        }
    }

    protected void pauseApp() {
        System.out.println("Second pauseApp");
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("Second destroyApp " + unconditional);
    }
}
