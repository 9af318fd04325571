package com.vylo.midp.lcdui;

import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Image;

// The peer of a ChoiceGroup, told as the List's peer is.
public interface ChoiceGroupListener extends ItemListener {
    void setFitPolicy(ChoiceGroup g, int policy);

    void contentsChanged(ChoiceGroup g, String text, Image image, int index, int removeCount);

    void setFont(ChoiceGroup g, int index, Font font);

    void setSelectedFlags(ChoiceGroup g, boolean[] flags);

    void setSelectedIndex(ChoiceGroup g, int index, boolean selected);
}
