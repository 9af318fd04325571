package com.vylo.pim;

import java.util.Vector;

// One parameter of a property line; a bare value is a TYPE parameter.
final class VCardParameter {
    final String name;
    final Vector values = new Vector(10);

    VCardParameter(String name) {
        this.name = name;
    }

    String firstValue() {
        return values.isEmpty() ? null : (String) values.elementAt(0);
    }
}
