package com.vylo.midp.lcdui;

// The peer of a CustomItem: only the changes every item has; painting and
// sizes go through the look-and-feel's repaint queue.
public interface CustomItemListener extends ItemListener {
}
