package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;

// The peer of a Form item: told of every change that all item kinds share.
// Each kind's listener extends it with the changes of its own model.
public interface ItemListener {
    void addCommand(Item item, Command c);

    void removeCommand(Item item, Command c);

    void setDefaultCommand(Item item, Command c);

    void setLabel(Item item, String label);

    void layoutChanged(Item item, int currentLayout);

    void setPreferredSize(Item item, int width, int height);

    void setItemCommandListener(Item item, ItemCommandListener listener);
}
