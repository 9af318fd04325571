package com.vylo.midp.lcdui;

import javax.microedition.lcdui.TextBox;

// The peer of a TextBox, told as the TextField's peer is.
public interface TextBoxListener extends DisplayableListener {
    void textChanged(TextBox b, int start, int count, String text);

    void setConstraints(TextBox b, int constraints);

    void setInitialInputMode(TextBox b, String mode);

    void setMaxSize(TextBox b, int maxSize);
}
