package com.vylo.pim;

import java.lang.ref.WeakReference;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;
import javax.microedition.pim.UnsupportedFieldException;

import com.vylo.vm.AsyncNative;
import com.vylo.vm.Cleanup;

// The part of a contact, event or to-do list that is the same for every
// kind: opening and closing against the store, the mode checks, categories
// and the questions about fields. Lists open in the VM are cached weakly
// under name + ":" + mode, so one opening per (name, mode) is shared.
public abstract class PIMListImpl implements PIMList, Cleanup {
    // The natives read and write these by their offsets: keep the order.
    String name;
    boolean isDefault;
    int nativeHandle;
    boolean nativelyOpen;
    int openCount;
    int mode;
    int type;
    int[] fields;
    int[] maxValues;
    Hashtable attributes;
    Hashtable arrayElements;
    protected Hashtable labels;

    static final Hashtable[] openLists = {new Hashtable(16), new Hashtable(16), new Hashtable(16)};

    protected PIMListImpl(String name, int type) {
        if (name.length() == 0) {
            isDefault = true;
        } else {
            this.name = name;
        }
        this.type = type;
        labels = new Hashtable(16);
    }

    // ---------------------------------------------------------------- opening and closing

    static PIMListImpl findOpen(String name, int type, int mode) {
        Hashtable table = openLists[type - 1];
        String key = name + ":" + mode;
        WeakReference ref = (WeakReference) table.get(key);
        if (ref == null) {
            return null;
        }
        PIMListImpl list = (PIMListImpl) ref.get();
        if (list == null) {
            table.remove(key);
        }
        return list;
    }

    static void open(PIMListImpl list, int mode) throws PIMException {
        synchronized (list) {
            if (list.openCount++ > 0) {
                return;
            }
            list.mode = mode;
            list.attributes = new Hashtable(16);
            list.arrayElements = new Hashtable(16);
            list.fields = new int[0];
            String platformName = null;
            try {
                while (AsyncNative.step()) {
                    platformName = list.nativeOpen();
                }
            } catch (PIMException e) {
                list.openCount = 0;
                throw e;
            }
            Hashtable table = openLists[list.type - 1];
            WeakReference ref = new WeakReference(list);
            table.put(platformName + ":" + mode, ref);
            if (list.name == null) {
                table.put(":" + mode, ref);
                list.name = platformName;
            }
            try {
                list.readCapabilities();
            } catch (PIMException e) {
                list.close();
                throw e;
            }
        }
    }

    private void readCapabilities() throws PIMException {
        fields = nativeSupportedFields();
        maxValues = new int[fields.length];
        for (int i = 0; i < fields.length; i++) {
            int max = nativeMaxValues(fields[i]);
            maxValues[i] = max == -1 ? Integer.MAX_VALUE : max;
        }
        for (int i = 0; i < fields.length; i++) {
            Integer key = new Integer(fields[i]);
            int[] a = nativeSupportedAttributes(fields[i]);
            if (a != null) {
                attributes.put(key, a);
            }
            if (isStringArrayField(fields[i])) {
                int[] e = nativeSupportedArrayElements(fields[i]);
                if (e != null) {
                    arrayElements.put(key, e);
                }
            }
        }
    }

    public void close() throws PIMException {
        synchronized (this) {
            checkOpen();
            if (--openCount > 0) {
                return;
            }
            nativeClose();
            Hashtable table = openLists[type - 1];
            table.remove(name + ":" + mode);
            if (isDefault) {
                table.remove(":" + mode);
            }
        }
    }

    public void finalize() {
        release();
    }

    // ---------------------------------------------------------------- checks

    protected void checkOpen() throws PIMException {
        if (openCount <= 0) {
            throw new PIMException("List is closed.", PIMException.LIST_CLOSED);
        }
    }

    protected void checkReadable() {
        if (mode == PIM.WRITE_ONLY) {
            throw new SecurityException("List cannot be read");
        }
    }

    protected void checkWritable() {
        if (mode == PIM.READ_ONLY) {
            throw new SecurityException("List cannot be written");
        }
    }

    protected static void checkCategory(String category) {
        if (category == null) {
            throw new NullPointerException("Null category");
        }
    }

    protected void checkValidField(int field) {
        if (field < PIMItem.EXTENDED_FIELD_MIN_VALUE && dataTypeOf(field) < 0) {
            throw new IllegalArgumentException("Field <" + field + "> is not valid");
        }
    }

    protected void checkSupportedField(int field) {
        if (!isSupportedField(field)) {
            throw new UnsupportedFieldException("Field <" + field + ">is not supported");
        }
    }

    // The kind's data type of a standard field, -1 for any other id.
    protected abstract int dataTypeOf(int field);

    protected abstract boolean isStringArrayField(int field);

    // ---------------------------------------------------------------- the list

    public String getName() {
        return name;
    }

    public Enumeration items() throws PIMException {
        checkReadable();
        checkOpen();
        return new PIMItemEnumeration(this);
    }

    public Enumeration items(PIMItem matchingItem) throws PIMException {
        checkReadable();
        checkOpen();
        if (matchingItem == null) {
            throw new NullPointerException();
        }
        PIMListImpl other = (PIMListImpl) matchingItem.getPIMList();
        if (other == null) {
            throw new NullPointerException();
        }
        if (other.type != type) {
            throw new IllegalArgumentException();
        }
        return new PIMItemEnumeration(this, matchingItem);
    }

    public Enumeration items(String matchingValue) throws PIMException {
        checkReadable();
        checkOpen();
        if (matchingValue == null) {
            throw new NullPointerException("Matching value is null");
        }
        return new PIMItemEnumeration(this, matchingValue, PIMItemEnumeration.BY_STRING);
    }

    public Enumeration itemsByCategory(String category) throws PIMException {
        checkReadable();
        checkOpen();
        return new PIMItemEnumeration(this, category, PIMItemEnumeration.BY_CATEGORY);
    }

    public String[] getCategories() throws PIMException {
        checkOpen();
        return PIMImpl.decodeNameList(nativeCategories());
    }

    public boolean isCategory(String category) throws PIMException {
        checkOpen();
        checkCategory(category);
        String[] categories = getCategories();
        for (int i = 0; i < categories.length; i++) {
            if (category.equals(categories[i])) {
                return true;
            }
        }
        return false;
    }

    public int maxCategories() {
        return nativeMaxCategories();
    }

    public void addCategory(String category) throws PIMException {
        checkWritable();
        checkOpen();
        checkCategory(category);
        int max = maxCategories();
        if (max == 0) {
            throw new PIMException("Categories are not supported", PIMException.FEATURE_NOT_SUPPORTED);
        }
        String[] categories = getCategories();
        for (int i = 0; i < categories.length; i++) {
            if (category.equals(categories[i])) {
                return;
            }
        }
        if (categories.length >= max) {
            throw new PIMException("Maximum number of categories for this list is exceeded: " + max,
                PIMException.MAX_CATEGORIES_EXCEEDED);
        }
        nativeAddCategory(category);
    }

    // Lists without categories refuse before any item is looked at. Items
    // whose only category this was go with it when asked.
    public void deleteCategory(String category, boolean deleteUnassignedItems) throws PIMException {
        checkWritable();
        checkOpen();
        checkCategory(category);
        if (maxCategories() == 0) {
            throw new PIMException("Categories are not supported", PIMException.FEATURE_NOT_SUPPORTED);
        }
        Vector orphans = new Vector(10);
        if (deleteUnassignedItems) {
            for (Enumeration e = new PIMItemEnumeration(this); e.hasMoreElements();) {
                PIMItem item = (PIMItem) e.nextElement();
                String[] categories = item.getCategories();
                if (categories.length == 1 && categories[0].equals(category)) {
                    orphans.addElement(item);
                }
            }
        }
        nativeDeleteCategory(category);
        for (int i = 0; i < orphans.size(); i++) {
            Object item = orphans.elementAt(i);
            if (item instanceof Contact) {
                ((ContactList) this).removeContact((Contact) item);
            } else if (item instanceof Event) {
                ((EventList) this).removeEvent((Event) item);
            } else {
                ((ToDoList) this).removeToDo((ToDo) item);
            }
        }
    }

    public void renameCategory(String currentCategory, String newCategoryName) throws PIMException {
        checkWritable();
        checkOpen();
        if (maxCategories() == 0) {
            throw new PIMException("Categories are not supported", PIMException.FEATURE_NOT_SUPPORTED);
        }
        if (currentCategory == null || newCategoryName == null) {
            throw new NullPointerException("Null category");
        }
        if (!isCategory(currentCategory)) {
            throw new PIMException("Current category does not exist", PIMException.GENERAL_ERROR);
        }
        if (currentCategory.equals(newCategoryName)) {
            return;
        }
        nativeRenameCategory(currentCategory, newCategoryName);
    }

    // ---------------------------------------------------------------- items

    // What every kind's removal checks before its remove native: only a
    // committed item of a list can be removed.
    static void checkStored(PIMItemImpl item) throws PIMException {
        if (item.list == null || item.uid == null) {
            throw new PIMException("Item does not belong to the list ", PIMException.FEATURE_NOT_SUPPORTED);
        }
    }

    // ---------------------------------------------------------------- field questions

    public boolean isSupportedField(int field) {
        return indexOfField(field) >= 0;
    }

    private int indexOfField(int field) {
        if (fields == null) {
            return -1;
        }
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == field) {
                return i;
            }
        }
        return -1;
    }

    public int[] getSupportedFields() {
        int[] copy = new int[fields == null ? 0 : fields.length];
        if (copy.length > 0) {
            System.arraycopy(fields, 0, copy, 0, copy.length);
        }
        return copy;
    }

    private static boolean holds(int[] values, int value) {
        for (int i = 0; i < values.length; i++) {
            if (values[i] == value) {
                return true;
            }
        }
        return false;
    }

    public boolean isSupportedAttribute(int field, int attribute) {
        int[] a = attributes == null ? null : (int[]) attributes.get(new Integer(field));
        return a != null && holds(a, attribute);
    }

    public int[] getSupportedAttributes(int field) {
        checkValidField(field);
        checkSupportedField(field);
        int[] a = (int[]) attributes.get(new Integer(field));
        return a != null ? a : new int[0];
    }

    public boolean isSupportedArrayElement(int stringArrayField, int arrayElement) {
        int[] e = arrayElements == null ? null : (int[]) arrayElements.get(new Integer(stringArrayField));
        return e != null && holds(e, arrayElement);
    }

    public int[] getSupportedArrayElements(int stringArrayField) {
        if (!isStringArrayField(stringArrayField)) {
            throw new IllegalArgumentException("StringArrayField is not valid");
        }
        checkSupportedField(stringArrayField);
        int[] e = (int[]) arrayElements.get(new Integer(stringArrayField));
        return e != null ? e : new int[0];
    }

    public int getFieldDataType(int field) {
        checkValidField(field);
        checkSupportedField(field);
        return dataTypeOf(field);
    }

    public String getFieldLabel(int field) {
        checkValidField(field);
        checkSupportedField(field);
        return (String) labels.get(new Integer(field));
    }

    public int maxValues(int field) {
        checkValidField(field);
        int max = storedMaxValues(field);
        return max == Integer.MAX_VALUE ? -1 : max;
    }

    // What items size their value lists with: 0 unsupported, MAX_VALUE unlimited.
    public int storedMaxValues(int field) {
        int i = indexOfField(field);
        return i < 0 ? 0 : maxValues[i];
    }

    // ---------------------------------------------------------------- natives

    private native String nativeOpen() throws PIMException;

    private native void nativeClose();

    private native void release();

    private native int[] nativeSupportedFields();

    private native int nativeMaxValues(int field);

    private native int[] nativeSupportedAttributes(int field);

    private native int[] nativeSupportedArrayElements(int field);

    private native byte[] nativeCategories();

    private native int nativeMaxCategories();

    private native void nativeAddCategory(String category) throws PIMException;

    private native void nativeDeleteCategory(String category) throws PIMException;

    private native void nativeRenameCategory(String currentCategory, String newCategoryName) throws PIMException;
}
