package support;

import java.util.Date;

import com.vylo.midp.lcdui.AlertListener;
import com.vylo.midp.lcdui.CanvasListener;
import com.vylo.midp.lcdui.ChoiceGroupListener;
import com.vylo.midp.lcdui.CustomItemListener;
import com.vylo.midp.lcdui.DateFieldListener;
import com.vylo.midp.lcdui.FormListener;
import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.ImageItemListener;
import com.vylo.midp.lcdui.ListListener;
import com.vylo.midp.lcdui.SpacerListener;
import com.vylo.midp.lcdui.StringItemListener;
import com.vylo.midp.lcdui.TextBoxListener;
import com.vylo.midp.lcdui.TextFieldListener;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;

// A peer for every kind of screen and item that prints each notice with its
// arguments: screens by title, items by label, commands by label.
public class RecordingPeer implements CanvasListener, AlertListener, ListListener, TextBoxListener, FormListener,
        ChoiceGroupListener, DateFieldListener, GaugeListener, ImageItemListener, StringItemListener,
        TextFieldListener, SpacerListener, CustomItemListener {
    protected void told(String notice) {
        System.out.println("  " + notice);
    }

    protected static String name(Object o) {
        if (o == null) {
            return "null";
        }
        if (o instanceof Displayable) {
            return ((Displayable) o).getTitle();
        }
        if (o instanceof Item) {
            return ((Item) o).getLabel();
        }
        if (o instanceof Command) {
            return ((Command) o).getLabel();
        }
        if (o instanceof Date) {
            return String.valueOf(((Date) o).getTime());
        }
        if (o instanceof boolean[]) {
            boolean[] flags = (boolean[]) o;
            StringBuffer sb = new StringBuffer();
            for (int i = 0; i < flags.length; i++) {
                sb.append(flags[i] ? '1' : '0');
            }
            return sb.toString();
        }
        if (o instanceof Image) {
            return "image";
        }
        return "object";
    }

    private static String quoted(String s) {
        return s == null ? "null" : "\"" + s + "\"";
    }

    public void shown(Display d, Displayable screen, Item focus) {
        told("shown" + " " + name(d) + " " + name(screen) + " " + name(focus));
    }

    public void hidden(Display d, Displayable screen) {
        told("hidden" + " " + name(d) + " " + name(screen));
    }

    public void setTitle(Displayable screen, String title) {
        told("setTitle" + " " + name(screen) + " " + quoted(title));
    }

    public void setTicker(Displayable screen, Ticker ticker, String text) {
        told("setTicker" + " " + name(screen) + " " + name(ticker) + " " + quoted(text));
    }

    public void addCommand(Displayable screen, Command c) {
        told("addCommand" + " " + name(screen) + " " + name(c));
    }

    public void removeCommand(Displayable screen, Command c) {
        told("removeCommand" + " " + name(screen) + " " + name(c));
    }

    public void commandsChanged(Displayable screen) {
        told("commandsChanged" + " " + name(screen));
    }

    public void setCommandListener(Displayable screen, CommandListener listener) {
        told("setCommandListener" + " " + name(screen) + " " + name(listener));
    }

    public void setFullScreenMode(Canvas c, boolean mode) {
        told("setFullScreenMode" + " " + name(c) + " " + mode);
    }

    public void setString(Alert a, String text) {
        told("setString" + " " + name(a) + " " + quoted(text));
    }

    public void setImage(Alert a, Image copy) {
        told("setImage" + " " + name(a) + " " + name(copy));
    }

    public void setIndicator(Alert a, Gauge oldGauge, Gauge newGauge) {
        told("setIndicator" + " " + name(a) + " " + name(oldGauge) + " " + name(newGauge));
    }

    public void indicatorItem(Alert a, Gauge oldGauge, Gauge newGauge) {
        told("indicatorItem" + " " + name(a) + " " + name(oldGauge) + " " + name(newGauge));
    }

    public void setTimeout(Alert a, int timeout) {
        told("setTimeout" + " " + name(a) + " " + timeout);
    }

    public void setType(Alert a, AlertType type) {
        told("setType" + " " + name(a) + " " + name(type));
    }

    public void dismissed(Alert a, boolean byTimeout) {
        told("dismissed" + " " + name(a) + " " + byTimeout);
    }

    public void setFitPolicy(List l, int policy) {
        told("setFitPolicy" + " " + name(l) + " " + policy);
    }

    public void contentsChanged(List l, String text, Image image, int index, int removeCount) {
        told("contentsChanged" + " " + name(l) + " " + quoted(text) + " " + name(image) + " " + index + " " + removeCount);
    }

    public void setFont(List l, int index, Font font) {
        told("setFont" + " " + name(l) + " " + index + " " + name(font));
    }

    public void selectCommandChanged(List l, Command c) {
        told("selectCommandChanged" + " " + name(l) + " " + name(c));
    }

    public void setSelectedFlags(List l, boolean[] flags) {
        told("setSelectedFlags" + " " + name(l) + " " + name(flags));
    }

    public void setSelectedIndex(List l, int index, boolean selected) {
        told("setSelectedIndex" + " " + name(l) + " " + index + " " + selected);
    }

    public void textChanged(TextBox b, int start, int count, String text) {
        told("textChanged" + " " + name(b) + " " + start + " " + count + " " + quoted(text));
    }

    public void setConstraints(TextBox b, int constraints) {
        told("setConstraints" + " " + name(b) + " " + constraints);
    }

    public void setInitialInputMode(TextBox b, String mode) {
        told("setInitialInputMode" + " " + name(b) + " " + quoted(mode));
    }

    public void setMaxSize(TextBox b, int maxSize) {
        told("setMaxSize" + " " + name(b) + " " + maxSize);
    }

    public void itemRemoved(Form f, Item newItem, int index, int removeCount) {
        told("itemRemoved" + " " + name(f) + " " + name(newItem) + " " + index + " " + removeCount);
    }

    public void itemInserted(Form f, Item newItem, int index, int removeCount) {
        told("itemInserted" + " " + name(f) + " " + name(newItem) + " " + index + " " + removeCount);
    }

    public void setItemStateListener(Form f, ItemStateListener listener) {
        told("setItemStateListener" + " " + name(f) + " " + name(listener));
    }

    public void addCommand(Item item, Command c) {
        told("addCommand" + " " + name(item) + " " + name(c));
    }

    public void removeCommand(Item item, Command c) {
        told("removeCommand" + " " + name(item) + " " + name(c));
    }

    public void setDefaultCommand(Item item, Command c) {
        told("setDefaultCommand" + " " + name(item) + " " + name(c));
    }

    public void setLabel(Item item, String label) {
        told("setLabel" + " " + name(item) + " " + quoted(label));
    }

    public void layoutChanged(Item item, int currentLayout) {
        told("layoutChanged" + " " + name(item) + " " + currentLayout);
    }

    public void setPreferredSize(Item item, int width, int height) {
        told("setPreferredSize" + " " + name(item) + " " + width + " " + height);
    }

    public void setItemCommandListener(Item item, ItemCommandListener listener) {
        told("setItemCommandListener" + " " + name(item) + " " + name(listener));
    }

    public void setFitPolicy(ChoiceGroup g, int policy) {
        told("setFitPolicy" + " " + name(g) + " " + policy);
    }

    public void contentsChanged(ChoiceGroup g, String text, Image image, int index, int removeCount) {
        told("contentsChanged" + " " + name(g) + " " + quoted(text) + " " + name(image) + " " + index + " " + removeCount);
    }

    public void setFont(ChoiceGroup g, int index, Font font) {
        told("setFont" + " " + name(g) + " " + index + " " + name(font));
    }

    public void setSelectedFlags(ChoiceGroup g, boolean[] flags) {
        told("setSelectedFlags" + " " + name(g) + " " + name(flags));
    }

    public void setSelectedIndex(ChoiceGroup g, int index, boolean selected) {
        told("setSelectedIndex" + " " + name(g) + " " + index + " " + selected);
    }

    public void setInputMode(DateField field, int mode, Date date) {
        told("setInputMode" + " " + name(field) + " " + mode + " " + name(date));
    }

    public void setDate(DateField field, Date date) {
        told("setDate" + " " + name(field) + " " + name(date));
    }

    public void setMaxValue(Gauge gauge, int maximum, int value) {
        told("setMaxValue" + " " + name(gauge) + " " + maximum + " " + value);
    }

    public void setValue(Gauge gauge, int value) {
        told("setValue" + " " + name(gauge) + " " + value);
    }

    public void setAltText(ImageItem item, String text) {
        told("setAltText" + " " + name(item) + " " + quoted(text));
    }

    public void setImage(ImageItem item, Image copy) {
        told("setImage" + " " + name(item) + " " + name(copy));
    }

    public void appearanceChanged(ImageItem item, int shownMode) {
        told("appearanceChanged" + " " + name(item) + " " + shownMode);
    }

    public void setText(StringItem item, String text) {
        told("setText" + " " + name(item) + " " + quoted(text));
    }

    public void setFont(StringItem item, Font font) {
        told("setFont" + " " + name(item) + " " + name(font));
    }

    public void appearanceChanged(StringItem item, int shownMode) {
        told("appearanceChanged" + " " + name(item) + " " + shownMode);
    }

    public void textChanged(TextField f, int start, int count, String text) {
        told("textChanged" + " " + name(f) + " " + start + " " + count + " " + quoted(text));
    }

    public void setConstraints(TextField f, int constraints) {
        told("setConstraints" + " " + name(f) + " " + constraints);
    }

    public void setInitialInputMode(TextField f, String mode) {
        told("setInitialInputMode" + " " + name(f) + " " + quoted(mode));
    }

    public void setMaxSize(TextField f, int maxSize) {
        told("setMaxSize" + " " + name(f) + " " + maxSize);
    }

    public void setMinimumSize(Spacer spacer, int width, int height) {
        told("setMinimumSize" + " " + name(spacer) + " " + width + " " + height);
    }
}
