package com.vylo.util;

// Every user-visible text, by group and id, from the language module (text
// number group * 1000 + id), with "%1" to "%9" replaced by arguments. The
// groups: 2 form and peer labels, 4 the application manager's texts, 6
// registry entry names, 7 PIM field and list labels.
public class I18nText {
    private static final int NATIVE_GROUP = 2;
    private static final int MANAGER_GROUP = 4;
    private static final int REGISTRY_GROUP = 6;
    private static final int PIM_GROUP = 7;

    private static I18nText instance;

    static {
        new I18nText();
    }

    // Substitution builds each text here, under the buffer's monitor.
    private final StringBuffer buffer = new StringBuffer(512);

    // The new object is the one every lookup uses from now on.
    public I18nText() {
        instance = this;
    }

    public static I18nText getInstance() {
        return instance;
    }

    // The text of group and id with args substituted: "%1" to "%9" give the
    // argument of that number ("???" when there is none), any other char
    // after '%' gives a '%' alone, and a '%' at the end stays.
    public static String lookup(int group, int id, String[] args) {
        String text = loadString(0, group, id);
        if (text == null) {
            return "I18N:" + group + "-" + id;
        }
        if (args == null) {
            return text;
        }
        StringBuffer out = instance.buffer;
        synchronized (out) {
            out.setLength(0);
            int length = text.length();
            int from = 0;
            while (true) {
                int percent = text.indexOf('%', from);
                if (percent < 0 || percent == length - 1) {
                    out.append(text.substring(from));
                    break;
                }
                out.append(text.substring(from, percent));
                char c = text.charAt(percent + 1);
                if (c >= '1' && c <= '9') {
                    int index = c - '1';
                    if (index >= args.length) {
                        out.append("???");
                    } else {
                        out.append(args[index] == null ? "null" : args[index]);
                    }
                } else {
                    out.append('%');
                }
                from = percent + 2;
            }
            return out.toString();
        }
    }

    public static String uiText(int id) {
        return lookup(NATIVE_GROUP, id, null);
    }

    public static String text(int id) {
        return lookup(MANAGER_GROUP, id, null);
    }

    public static String textArg(int id, String arg) {
        return lookup(MANAGER_GROUP, id, new String[] {arg});
    }

    public static String textArgs(int id, String[] args) {
        return lookup(MANAGER_GROUP, id, args);
    }

    // A command labelled with manager texts; equal ids share one String.
    public static javax.microedition.lcdui.Command command(int shortId, int longId, int type, int priority) {
        String label = text(shortId);
        String longLabel = longId == shortId ? label : text(longId);
        return new javax.microedition.lcdui.Command(label, longLabel, type, priority);
    }

    public static String registryText(int id) {
        return lookup(REGISTRY_GROUP, id, null);
    }

    public static String pimText(int id) {
        return lookup(PIM_GROUP, id, null);
    }

    // "<unknown>" for a group not accepted or a text the module lacks.
    private static native String loadString(int ignored, int group, int id);
}
