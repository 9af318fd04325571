package com.vylo.ams;

// The texts the manager's lists and titles show for registry entries. A
// name read from selector.utf may hold control characters, and the form
// window reads a label starting with U+0007 as an indent by its second
// character: names show with every control character as a blank, so only
// the manager's own prefix indents.
final class EntryLabels {
    // The prefix that indents a MIDlet under its suite by 16 pixels.
    static final String MIDLET_INDENT = "\u0007\u0010";
    // The prefixes of folders in the choosers, one and two levels deep.
    static final String FOLDER_INDENT = "\u0007\u0010";
    static final String DEEP_FOLDER_INDENT = "\u0007 ";

    private EntryLabels() {
    }

    // The name as shown: "" for none, control characters as blanks.
    static String shown(String name) {
        if (name == null) {
            return "";
        }
        StringBuffer out = null;
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (isControl(c)) {
                if (out == null) {
                    out = new StringBuffer(name.length());
                    out.append(name.substring(0, i));
                }
                out.append(' ');
            } else if (out != null) {
                out.append(c);
            }
        }
        return out == null ? name : out.toString();
    }

    // An element of the manager's list: MIDlets indented under their suite.
    static String listLabel(SuiteEntry e) {
        String name = shown(e.name);
        return e.kind == SuiteEntry.MIDLET ? MIDLET_INDENT + name : name;
    }

    static boolean isControl(char c) {
        return c < ' ' || (c >= 0x7F && c < 0xA0);
    }

    // Whether a name typed by the user may be stored: the registry file
    // would turn any control character into a blank.
    static boolean hasControl(String name) {
        for (int i = 0; i < name.length(); i++) {
            if (isControl(name.charAt(i))) {
                return true;
            }
        }
        return false;
    }
}
