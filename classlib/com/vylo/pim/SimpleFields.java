package com.vylo.pim;

// Rows of {field id, data type, label id}: the data type of a field.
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
}
