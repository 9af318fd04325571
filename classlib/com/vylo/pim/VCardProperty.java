package com.vylo.pim;

import java.util.Vector;

// One property line: its name as written, its parameters in order, its
// trimmed value, which the builders replace by the decoded text, and the
// value as written (vCard 3.0 text keeps its outer blanks).
final class VCardProperty {
    String name;
    final Vector parameters = new Vector(10);
    String value;
    String raw;
    // The value was decoded from Base64 (the text itself) or from
    // quoted-printable.
    boolean exact;
    boolean decoded;
    // The line its name is on, for the messages of a refused object.
    int line;

    // The first parameter of that name, ignoring case, or null.
    VCardParameter parameter(String parameterName) {
        for (int i = 0; i < parameters.size(); i++) {
            VCardParameter p = (VCardParameter) parameters.elementAt(i);
            if (p.name.equalsIgnoreCase(parameterName)) {
                return p;
            }
        }
        return null;
    }
}
