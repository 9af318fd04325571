package com.vylo.pim;

import java.util.Vector;

import javax.microedition.pim.FieldFullException;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.UnsupportedFieldException;

import com.vylo.util.ObjectList;
import com.vylo.vm.AsyncNative;

// The part of a contact, event or to-do item that is the same for every
// kind: one value list per field its list supports, the categories with
// their pending changes, the store's uid and revision, and commit.
//
// An item made from serial text without a target list keeps the value
// lists of the default list it was read with, but belongs to no list: its
// attributes are kept as given and the UID and REVISION limits are those of
// the value lists themselves.
public abstract class PIMItemImpl implements PIMItem {
    // The natives read and write these by their offsets: keep the order.
    long revisionTime = -1;
    String uid;
    Vector categories = new Vector(10, 0);
    ObjectList removedCategories = new ObjectList(10, 0);
    ObjectList addedCategories = new ObjectList(10, 0);
    PIMFieldValues[] fieldValues;
    boolean modified = true;
    PIMListImpl list;

    protected PIMItemImpl(PIMListImpl list) {
        this.list = list;
        if (list != null) {
            fieldValues = valueListsOf(list);
        }
    }

    private static PIMFieldValues[] valueListsOf(PIMListImpl list) {
        int[] fields = list.getSupportedFields();
        PIMFieldValues[] lists = new PIMFieldValues[fields.length];
        for (int i = 0; i < fields.length; i++) {
            int field = fields[i];
            int max = list.storedMaxValues(field);
            switch (list.getFieldDataType(field)) {
            case BINARY: lists[i] = new BinaryFieldValues(field, max); break;
            case BOOLEAN: lists[i] = new BooleanFieldValues(field, max); break;
            case DATE: lists[i] = new DateFieldValues(field, max); break;
            case INT: lists[i] = new IntFieldValues(field, max); break;
            case STRING: lists[i] = new StringFieldValues(field, max); break;
            case STRING_ARRAY: lists[i] = new StringArrayFieldValues(field, max, list.stringArraySize(field)); break;
            default: break;  // an extended field has no value list
            }
        }
        return lists;
    }

    // ---------------------------------------------------------------- the kind

    // The kind's data type of a standard field, -1 for any other id.
    abstract int kindDataType(int field);

    abstract int classField();

    protected abstract boolean isRevisionField(int field);

    protected abstract boolean isUidField(int field);

    // ---------------------------------------------------------------- shared steps

    void checkValidField(int field) {
        if (field < EXTENDED_FIELD_MIN_VALUE && kindDataType(field) < 0) {
            throw new IllegalArgumentException("Field <" + field + "> is not valid");
        }
    }

    private PIMFieldValues holderOrNull(int field) {
        if (fieldValues != null) {
            for (int i = 0; i < fieldValues.length; i++) {
                if (fieldValues[i] != null && fieldValues[i].field == field) {
                    return fieldValues[i];
                }
            }
        }
        return null;
    }

    PIMFieldValues holder(int field) {
        PIMFieldValues values = holderOrNull(field);
        if (values == null) {
            throw new UnsupportedFieldException("Field is not supported");
        }
        return values;
    }

    void checkDataType(int field, int type) {
        if (kindDataType(field) != type) {
            throw new IllegalArgumentException("Incorrect data type");
        }
    }

    // The attributes the list supports for the field; an item outside a
    // list keeps what it is given.
    protected int normalizeAttributes(int attributes, int field) {
        if (list == null) {
            return attributes;
        }
        int[] supported = list.getSupportedAttributes(field);
        int mask = 0;
        for (int i = 0; i < supported.length; i++) {
            mask |= supported[i];
        }
        return attributes & mask;
    }

    static void checkBinary(byte[] value, int offset, int length) {
        if (value == null) {
            throw new NullPointerException("Binary field value should not be null");
        }
        if (offset < 0) {
            throw new IllegalArgumentException("Negative offset");
        }
        if (offset >= value.length) {
            throw new IllegalArgumentException("Offset out of range");
        }
        if (length < 1) {
            throw new IllegalArgumentException("Length must be at least 1");
        }
        if (offset + length > value.length) {
            throw new IllegalArgumentException("offset + length must be <= array length");
        }
    }

    void checkIntValue(int field, int value) {
        if (field == classField() && (value < 200 || value > 202)) {
            throw new IllegalArgumentException("Invalid CLASS value");
        }
    }

    // Elements the list does not support are dropped from the caller's array.
    void filterArrayElements(int field, String[] value) {
        if (list == null || value == null) {
            return;
        }
        for (int i = 0; i < value.length; i++) {
            if (value[i] != null && !list.isSupportedArrayElement(field, i)) {
                value[i] = null;
            }
        }
    }

    // Once stored, the UID belongs to the store.
    private void uidRule(int field, PIMFieldValues values, int operation) {
        if (uid == null || !isUidField(field)) {
            return;
        }
        if (operation == ADD && values.count >= values.maxValues) {
            throw new FieldFullException();
        }
        throw new IllegalArgumentException(operation == ADD ? "Cannot add UID"
            : operation == SET ? "Cannot set UID" : "Cannot remove UID");
    }

    // Once the store has given a revision, it alone sets it.
    private void revisionRule(int field, PIMFieldValues values, int operation) {
        if (revisionTime <= 0 || !isRevisionField(field)) {
            return;
        }
        if (operation == ADD && values.count >= values.maxValues) {
            throw new FieldFullException();
        }
        throw new IllegalArgumentException("Revision is read-onlyafter the first commit");
    }

    private static final int ADD = 0;
    private static final int SET = 1;
    private static final int REMOVE = 2;

    // ---------------------------------------------------------------- field operations

    public byte[] getBinary(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BINARY);
        return ((BinaryFieldValues) values).get(index);
    }

    public void addBinary(int field, int attributes, byte[] value, int offset, int length) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BINARY);
        checkBinary(value, offset, length);
        ((BinaryFieldValues) values).add(normalizeAttributes(attributes, field), value, offset, length);
        modified = true;
    }

    public void setBinary(int field, int index, int attributes, byte[] value, int offset, int length) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BINARY);
        checkBinary(value, offset, length);
        ((BinaryFieldValues) values).set(index, normalizeAttributes(attributes, field), value, offset, length);
        modified = true;
    }

    public long getDate(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, DATE);
        return ((DateFieldValues) values).get(index);
    }

    public void addDate(int field, int attributes, long value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, DATE);
        revisionRule(field, values, ADD);
        ((DateFieldValues) values).add(normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public void setDate(int field, int index, int attributes, long value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, DATE);
        revisionRule(field, values, SET);
        ((DateFieldValues) values).set(index, normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public int getInt(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, INT);
        return ((IntFieldValues) values).get(index);
    }

    public void addInt(int field, int attributes, int value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, INT);
        checkIntValue(field, value);
        ((IntFieldValues) values).add(normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public void setInt(int field, int index, int attributes, int value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, INT);
        checkIntValue(field, value);
        ((IntFieldValues) values).set(index, normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public String getString(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, STRING);
        return ((StringFieldValues) values).get(index);
    }

    public void addString(int field, int attributes, String value) {
        checkValidField(field);
        if (value == null) {
            throw new NullPointerException("value is null");
        }
        PIMFieldValues values = holderOrNull(field);
        if (values == null) {
            throw new UnsupportedFieldException("STR Field is not supported");
        }
        checkDataType(field, STRING);
        uidRule(field, values, ADD);
        ((StringFieldValues) values).add(normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public void setString(int field, int index, int attributes, String value) {
        checkValidField(field);
        if (value == null) {
            throw new NullPointerException("value is null");
        }
        PIMFieldValues values = holder(field);
        checkDataType(field, STRING);
        uidRule(field, values, SET);
        ((StringFieldValues) values).set(index, normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public boolean getBoolean(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BOOLEAN);
        return ((BooleanFieldValues) values).get(index);
    }

    public void addBoolean(int field, int attributes, boolean value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BOOLEAN);
        ((BooleanFieldValues) values).add(normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public void setBoolean(int field, int index, int attributes, boolean value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, BOOLEAN);
        ((BooleanFieldValues) values).set(index, normalizeAttributes(attributes, field), value);
        modified = true;
    }

    public String[] getStringArray(int field, int index) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, STRING_ARRAY);
        return ((StringArrayFieldValues) values).get(index);
    }

    public void addStringArray(int field, int attributes, String[] value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, STRING_ARRAY);
        int normalized = normalizeAttributes(attributes, field);
        filterArrayElements(field, value);
        ((StringArrayFieldValues) values).add(normalized, value);
        modified = true;
    }

    public void setStringArray(int field, int index, int attributes, String[] value) {
        checkValidField(field);
        PIMFieldValues values = holder(field);
        checkDataType(field, STRING_ARRAY);
        int normalized = normalizeAttributes(attributes, field);
        filterArrayElements(field, value);
        ((StringArrayFieldValues) values).set(index, normalized, value);
        modified = true;
    }

    public int countValues(int field) {
        checkValidField(field);
        return holder(field).count;
    }

    public void removeValue(int field, int index) {
        checkValidField(field);
        if (index < 0 || index >= countValues(field)) {
            throw new IndexOutOfBoundsException();
        }
        PIMFieldValues values = holder(field);
        uidRule(field, values, REMOVE);
        revisionRule(field, values, REMOVE);
        values.remove(index);
        modified = true;
    }

    public int getAttributes(int field, int index) {
        checkValidField(field);
        return holder(field).getAttributes(index);
    }

    public int[] getFields() {
        int n = 0;
        int length = fieldValues == null ? 0 : fieldValues.length;
        int[] present = new int[length];
        for (int i = 0; i < length; i++) {
            if (fieldValues[i] != null && fieldValues[i].count > 0) {
                present[n++] = fieldValues[i].field;
            }
        }
        int[] fields = new int[n];
        System.arraycopy(present, 0, fields, 0, n);
        return fields;
    }

    public PIMList getPIMList() {
        return list;
    }

    public boolean isModified() {
        return modified;
    }

    // The value list of a field, for the writers and the natives; null when the item has none.
    public PIMFieldValues valuesOf(int field) {
        return holderOrNull(field);
    }

    // ---------------------------------------------------------------- categories

    public String[] getCategories() {
        mergeCategories();
        Vector current = categories;
        if (modified) {
            current = new Vector(categories.size() + addedCategories.size());
            for (int i = 0; i < categories.size(); i++) {
                current.addElement(categories.elementAt(i));
            }
            applyPending(current);
        }
        String[] names = new String[current.size()];
        current.copyInto(names);
        return names;
    }

    private void applyPending(Vector names) {
        for (int i = 0; i < addedCategories.size(); i++) {
            Object name = addedCategories.elementAt(i);
            if (!names.contains(name)) {
                names.addElement(name);
            }
        }
        for (int i = 0; i < removedCategories.size(); i++) {
            names.removeElement(removedCategories.elementAt(i));
        }
    }

    private static boolean holds(String[] names, String name) {
        for (int i = 0; i < names.length; i++) {
            if (name.equals(names[i])) {
                return true;
            }
        }
        return false;
    }

    public void addToCategory(String category) throws PIMException {
        if (category == null) {
            throw new NullPointerException("Category is null");
        }
        String[] current = getCategories();
        if (holds(current, category)) {
            return;
        }
        if (current.length >= maxCategories()) {
            throw new PIMException("Maximun categories is exceeded", PIMException.MAX_CATEGORIES_EXCEEDED);
        }
        if (list == null || !holds(list.getCategories(), category)) {
            throw new PIMException("Category is not in the list's category list", PIMException.GENERAL_ERROR);
        }
        if (!addedCategories.contains(category)) {
            addedCategories.addElement(category);
        }
        modified = true;
    }

    public void removeFromCategory(String category) {
        if (category == null) {
            throw new NullPointerException("Category is null");
        }
        if (addedCategories.removeElement(category)) {
            return;
        }
        if (categories.contains(category) && !removedCategories.contains(category)) {
            removedCategories.addElement(category);
            modified = true;
        }
    }

    public int maxCategories() {
        return nativeMaxCategories();
    }

    // A stored item's categories are the store's; pending changes that the
    // store already reflects are dropped.
    void mergeCategories() {
        if (uid == null) {
            return;
        }
        byte[] record = nativeCategories();
        if (record == null) {
            return;
        }
        String[] names = PIMImpl.decodeNameList(record);
        categories.removeAllElements();
        for (int i = 0; i < names.length; i++) {
            categories.addElement(names[i]);
        }
        for (int i = addedCategories.size() - 1; i >= 0; i--) {
            if (categories.contains(addedCategories.elementAt(i))) {
                addedCategories.removeElementAt(i);
            }
        }
        for (int i = removedCategories.size() - 1; i >= 0; i--) {
            if (!categories.contains(removedCategories.elementAt(i))) {
                removedCategories.removeElementAt(i);
            }
        }
    }

    // ---------------------------------------------------------------- commit

    public void commit() throws PIMException {
        if (list == null) {
            throw new PIMException("Item does not belong to any list", PIMException.FEATURE_NOT_SUPPORTED);
        }
        if (!modified) {
            return;
        }
        list.checkOpen();
        list.checkWritable();
        boolean wasStored = uid != null;
        mergeCategories();
        applyPending(categories);
        String newUid = null;
        while (AsyncNative.step()) {
            newUid = nativeCommit();
        }
        addedCategories.removeAllElements();
        removedCategories.removeAllElements();
        if (!wasStored) {
            uid = new String(newUid);
            setUidValue(newUid);
            if (revisionTime > 0) {
                setRevisionValue(revisionTime);
            }
        }
        modified = false;
    }

    // Sets value 0 of the UID field without the rules: the store's own id.
    public void setUidValue(String value) {
        for (int i = 0; fieldValues != null && i < fieldValues.length; i++) {
            PIMFieldValues values = fieldValues[i];
            if (values != null && isUidField(values.field)) {
                StringFieldValues strings = (StringFieldValues) values;
                if (strings.count == 0) {
                    strings.add(0, value);
                } else {
                    strings.set(0, 0, value);
                }
            }
        }
    }

    public void setRevisionValue(long time) {
        for (int i = 0; fieldValues != null && i < fieldValues.length; i++) {
            PIMFieldValues values = fieldValues[i];
            if (values != null && isRevisionField(values.field)) {
                DateFieldValues dates = (DateFieldValues) values;
                if (dates.count == 0) {
                    dates.add(0, time);
                } else {
                    dates.set(0, 0, time);
                }
            }
        }
    }

    // ---------------------------------------------------------------- import

    // Fills this new item from another of this system's items: values the
    // target refuses are skipped, as are categories it does not know.
    void importFrom(PIMItem source) {
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        PIMItemImpl from = (PIMItemImpl) source;
        int[] fields = from.getFields();
        for (int f = 0; f < fields.length; f++) {
            int field = fields[f];
            int type = list.getFieldDataType(field);
            int n = from.countValues(field);
            for (int j = 0; j < n; j++) {
                try {
                    copyValue(from, field, type, j);
                } catch (RuntimeException e) {
                    // the target cannot hold this value
                }
            }
        }
        String[] names = from.getCategories();
        for (int i = 0; i < names.length; i++) {
            try {
                addToCategory(names[i]);
            } catch (Exception e) {
                // a category the target list does not know
            }
        }
        revisionTime = System.currentTimeMillis();
        setRevisionValue(revisionTime);
    }

    private void copyValue(PIMItemImpl from, int field, int type, int j) {
        int attributes = from.getAttributes(field, j);
        switch (type) {
        case BINARY:
            byte[] bytes = from.getBinary(field, j);
            addBinary(field, attributes, bytes, 0, bytes.length);
            break;
        case BOOLEAN: addBoolean(field, attributes, from.getBoolean(field, j)); break;
        case DATE: addDate(field, attributes, from.getDate(field, j)); break;
        case INT: addInt(field, attributes, from.getInt(field, j)); break;
        case STRING: addString(field, attributes, from.getString(field, j)); break;
        case STRING_ARRAY: addStringArray(field, attributes, from.getStringArray(field, j)); break;
        default: break;
        }
    }

    // ---------------------------------------------------------------- list membership

    // Called by the list's removal: the item no longer belongs anywhere.
    void leaveList() {
        list = null;
        modified = false;
    }

    private static String joined(Vector names) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < names.size(); i++) {
            s.append(i == 0 ? "" : ", ").append(names.elementAt(i));
        }
        return s.toString();
    }

    private static String joined(ObjectList names) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < names.size(); i++) {
            s.append(i == 0 ? "" : ", ").append(names.elementAt(i));
        }
        return s.toString();
    }

    public String toString() {
        return "PIMItemImpl(UID=" + uid + ", modified=" + modified + ", mode=" + 0 + ", revision=" + revisionTime
            + ", categ=(" + joined(categories) + "), delCategs=(" + joined(removedCategories) + "), addCategs=("
            + joined(addedCategories) + ")";
    }

    // ---------------------------------------------------------------- natives

    private native String nativeCommit() throws PIMException;

    private native byte[] nativeCategories();

    private native int nativeMaxCategories();
}
