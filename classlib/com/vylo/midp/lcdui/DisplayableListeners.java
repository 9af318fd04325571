package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.UiAccess;

// Hooks a look-and-feel (or null) into a screen's model as its listener:
// the screen's own, and for a Form that of every item kind on it, for an
// Alert that of its indicator gauge. The look-and-feel implements every
// listener interface of the screens it shows.
public final class DisplayableListeners {
    private DisplayableListeners() {
    }

    public static void install(Displayable d, DisplayableListener lf) {
        if (d instanceof Canvas) {
            UiAccess.setCanvasListener((Canvas) d, (CanvasListener) lf);
        } else if (d instanceof Alert) {
            Alert a = (Alert) d;
            UiAccess.setAlertListener(a, (AlertListener) lf);
            UiAccess.setGaugeListener(a, (GaugeListener) lf);
        } else if (d instanceof List) {
            UiAccess.setListListener((List) d, (ListListener) lf);
        } else if (d instanceof TextBox) {
            UiAccess.setTextBoxListener((TextBox) d, (TextBoxListener) lf);
        } else if (d instanceof Form) {
            Form f = (Form) d;
            UiAccess.setFormListener(f, (FormListener) lf);
            UiAccess.setChoiceGroupListener(f, (ChoiceGroupListener) lf);
            UiAccess.setCustomItemListener(f, (CustomItemListener) lf);
            UiAccess.setDateFieldListener(f, (DateFieldListener) lf);
            UiAccess.setGaugeListener(f, (GaugeListener) lf);
            UiAccess.setImageItemListener(f, (ImageItemListener) lf);
            UiAccess.setSpacerListener(f, (SpacerListener) lf);
            UiAccess.setStringItemListener(f, (StringItemListener) lf);
            UiAccess.setTextFieldListener(f, (TextFieldListener) lf);
        } else {
            throw new IllegalArgumentException();
        }
    }
}
