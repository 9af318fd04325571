package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;

// The peer of an Alert.
public interface AlertListener extends DisplayableListener {
    void setString(Alert a, String text);

    // The immutable copy the Alert shows.
    void setImage(Alert a, Image copy);

    // Told before the indicator changes.
    void setIndicator(Alert a, Gauge oldGauge, Gauge newGauge);

    // Told after it changed.
    void indicatorItem(Alert a, Gauge oldGauge, Gauge newGauge);

    void setTimeout(Alert a, int timeout);

    void setType(Alert a, AlertType type);

    // byTimeout: the Alert's time-out ended it, not a command.
    void dismissed(Alert a, boolean byTimeout);
}
