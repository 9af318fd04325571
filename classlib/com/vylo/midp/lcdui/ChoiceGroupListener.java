package com.vylo.midp.lcdui;

// The peer of a ChoiceGroup. Its own changes come with the ChoiceGroup.
public interface ChoiceGroupListener extends ItemListener {
}
