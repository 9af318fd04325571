package com.vylo.pim;

import java.util.Hashtable;

import com.vylo.util.I18nText;

// Rows of {field id, data type, label id}: a field's data type and label.
final class SimpleFields {
    private SimpleFields() {
    }

    static int dataTypeOf(int[][] rows, int field) {
        for (int i = 0; i < rows.length; i++) {
            if (rows[i][0] == field) {
                return rows[i][1];
            }
        }
        return -1;
    }

    static void putLabels(Hashtable labels, int[][] rows) {
        for (int i = 0; i < rows.length; i++) {
            labels.put(new Integer(rows[i][0]), I18nText.pimText(rows[i][2]));
        }
    }
}
