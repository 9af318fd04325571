package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Gauge;

public interface GaugeListener extends ItemListener {
    // value: the gauge's value after it was limited to the new maximum.
    void setMaxValue(Gauge gauge, int maximum, int value);

    void setValue(Gauge gauge, int value);
}
