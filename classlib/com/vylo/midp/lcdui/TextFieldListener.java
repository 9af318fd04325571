package com.vylo.midp.lcdui;

// The peer of a TextField. Its own changes come with the TextField.
public interface TextFieldListener extends ItemListener {
}
