import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;
import javax.microedition.midlet.MIDlet;

// A form with one item of each common kind, to try the form screens.
public class DemoForm extends MIDlet implements CommandListener {
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Form form;

    protected void startApp() {
        if (form != null) {
            return;  // resumed after a pause: already shown
        }
        form = new Form("Demo");
        form.append(new StringItem(null, "Hello from the Vylo demo!"));
        form.append(new TextField("Your name", "", 32, TextField.ANY));
        form.append(new ChoiceGroup("Colour", ChoiceGroup.EXCLUSIVE,
                new String[] {"Red", "Green", "Blue"}, null));
        form.append(new Gauge("Volume", true, 10, 5));
        form.addCommand(exit);
        form.setCommandListener(this);
        Display.getDisplay(this).setCurrent(form);
        System.out.println("Demo Form started");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            notifyDestroyed();
        }
    }
}
