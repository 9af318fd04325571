package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;

// The peer of a Form. Each change of the item list is told twice: before
// the list changes and after it, as "removeCount items from index are
// replaced by newItem (when it is not null)".
public interface FormListener extends DisplayableListener {
    void itemRemoved(Form f, Item newItem, int index, int removeCount);

    void itemInserted(Form f, Item newItem, int index, int removeCount);

    void setItemStateListener(Form f, ItemStateListener listener);
}
