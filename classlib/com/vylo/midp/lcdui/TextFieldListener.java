package com.vylo.midp.lcdui;

import javax.microedition.lcdui.TextField;

// The peer of a TextField. A text change is "count characters from start
// are replaced by text (none when it is null)".
public interface TextFieldListener extends ItemListener {
    void textChanged(TextField f, int start, int count, String text);

    void setConstraints(TextField f, int constraints);

    void setInitialInputMode(TextField f, String mode);

    void setMaxSize(TextField f, int maxSize);
}
