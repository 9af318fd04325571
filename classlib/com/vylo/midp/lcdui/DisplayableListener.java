package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Ticker;

// The peer of a screen: told of every change of its model.
public interface DisplayableListener {
    void shown(Display d, Displayable screen, Item focus);

    void hidden(Display d, Displayable screen);

    void setTitle(Displayable screen, String title);

    void setTicker(Displayable screen, Ticker ticker, String text);

    void addCommand(Displayable screen, Command c);

    void removeCommand(Displayable screen, Command c);

    void commandsChanged(Displayable screen);

    void setCommandListener(Displayable screen, CommandListener listener);
}
