package com.vylo.midp;

// The toolkit the application manager creates by name.
public class DevSimMidpToolkit extends MIDPToolkit {
    public DevSimMidpToolkit() {
    }
}
