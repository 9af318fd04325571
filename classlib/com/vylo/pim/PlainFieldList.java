package com.vylo.pim;

// A list whose fields all hold plain values: no attributes and no string
// arrays. The rows are {field id, data type, label id}.
abstract class PlainFieldList extends PIMListImpl {
    private final int[][] fieldRows;

    PlainFieldList(String name, int type, int[][] fieldRows) {
        super(name, type);
        this.fieldRows = fieldRows;
        SimpleFields.putLabels(labels, fieldRows);
    }

    protected int dataTypeOf(int field) {
        return SimpleFields.dataTypeOf(fieldRows, field);
    }

    protected boolean isStringArrayField(int field) {
        return false;
    }

    public String getAttributeLabel(int attribute) {
        throw new IllegalArgumentException("Attribute is not valid");
    }

    public String getArrayElementLabel(int field, int element) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }

    public int stringArraySize(int field) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }
}
