package midlets;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;

// An ordinary application: shows a form when first started.
public class Course extends Recorded {
    private Form form;

    protected void started() {
        if (form == null) {
            form = new Form("Course");
            form.append("running");
            Display.getDisplay(this).setCurrent(form);
        }
    }
}
