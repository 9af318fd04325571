package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

// The peer of a List. Element changes are told as "removeCount elements
// from index are replaced by the element (text, image) when text is not null".
public interface ListListener extends DisplayableListener {
    void setFitPolicy(List l, int policy);

    void contentsChanged(List l, String text, Image image, int index, int removeCount);

    void setFont(List l, int index, Font font);

    void selectCommandChanged(List l, Command c);

    void setSelectedFlags(List l, boolean[] flags);

    void setSelectedIndex(List l, int index, boolean selected);
}
