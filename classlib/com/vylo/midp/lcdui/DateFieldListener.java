package com.vylo.midp.lcdui;

import java.util.Date;

import javax.microedition.lcdui.DateField;

public interface DateFieldListener extends ItemListener {
    // date: the field's value, null when it holds none.
    void setInputMode(DateField field, int mode, Date date);

    // date: the field's calendar time, also after the value was cleared.
    void setDate(DateField field, Date date);
}
