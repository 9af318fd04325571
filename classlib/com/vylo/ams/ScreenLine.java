package com.vylo.ams;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;

// One line per screen the manager shows, for its screen log: "screen",
// the kind, the title in quotes, then the elements of a list (the selected
// one in brackets, when there are several), the text of
// an alert or a text box, or the items of a manager's form (a choice's
// elements in braces, the selected ones in brackets). An element's indent
// prefix (U+0007 and the indent) shows as two blanks; control characters
// other than line feeds are escaped.
final class ScreenLine {
    private ScreenLine() {
    }

    // A form's items only withItems: the preinstaller's progress form
    // changes while it is shown.
    static String of(Displayable d, boolean withItems) {
        String kind = d instanceof List ? "List" : d instanceof Alert ? "Alert" : d instanceof Form ? "Form"
                : d instanceof TextBox ? "TextBox" : "Screen";
        StringBuffer line = new StringBuffer("screen ").append(kind).append(" \"");
        plain(line, d.getTitle());
        line.append('"');
        if (d instanceof List) {
            List list = (List) d;
            int selected = list.size() > 1 ? list.getSelectedIndex() : -1;
            for (int i = 0; i < list.size(); i++) {
                line.append(i == 0 ? ": " : " | ");
                String label = list.getString(i);
                if (label.length() >= 2 && label.charAt(0) == '\u0007') {
                    line.append("  ");
                    label = label.substring(2);
                }
                line.append(i == selected ? "[" : "");
                plain(line, label);
                line.append(i == selected ? "]" : "");
            }
        } else if (d instanceof Alert) {
            line.append(": ");
            plain(line, ((Alert) d).getString());
        } else if (d instanceof TextBox) {
            line.append(": ");
            plain(line, ((TextBox) d).getString());
        } else if (d instanceof Form && withItems) {
            Form form = (Form) d;
            for (int i = 0; i < form.size(); i++) {
                Item item = form.get(i);
                line.append(i == 0 ? ": " : " | ");
                plain(line, item.getLabel());
                if (item instanceof ChoiceGroup) {
                    line.append(item.getLabel() == null ? "" : " ");
                    choices(line, (ChoiceGroup) item);
                } else if (item instanceof StringItem) {
                    line.append(item.getLabel() == null ? "" : " ");
                    plain(line, ((StringItem) item).getText());
                } else if (item.getLabel() == null) {
                    String name = item.getClass().getName();
                    line.append('[').append(name.substring(name.lastIndexOf('.') + 1)).append(']');
                }
            }
        }
        return line.toString();
    }

    // The elements as {one/[two]}, the selected ones in brackets.
    private static void choices(StringBuffer line, ChoiceGroup choice) {
        line.append('{');
        for (int i = 0; i < choice.size(); i++) {
            line.append(i == 0 ? "" : "/").append(choice.isSelected(i) ? "[" : "");
            plain(line, choice.getString(i));
            line.append(choice.isSelected(i) ? "]" : "");
        }
        line.append('}');
    }

    private static void plain(StringBuffer out, String text) {
        if (text == null) {
            return;
        }
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c != '\n' && (c < ' ' || c == 0x7F)) {
                out.append("\\u").append(Integer.toHexString(0x10000 | c).substring(1));
            } else {
                out.append(c);
            }
        }
    }
}
