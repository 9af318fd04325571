package com.vylo.pim;

import java.util.Hashtable;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.UnsupportedFieldException;

import com.vylo.util.I18nText;
import com.vylo.vm.AsyncNative;

// The contact list: its fields, attributes and the NAME and ADDR elements.
public class ContactListImpl extends PIMListImpl implements ContactList {
    // Field id, data type and label id of every standard field.
    private static final int[][] FIELDS = {
        {Contact.ADDR, PIMItem.STRING_ARRAY, 3}, {Contact.BIRTHDAY, PIMItem.DATE, 13},
        {Contact.CLASS, PIMItem.INT, 18}, {Contact.EMAIL, PIMItem.STRING, 4},
        {Contact.FORMATTED_ADDR, PIMItem.STRING, 6}, {Contact.FORMATTED_NAME, PIMItem.STRING, 5},
        {Contact.NAME, PIMItem.STRING_ARRAY, 2}, {Contact.NICKNAME, PIMItem.STRING, 7},
        {Contact.NOTE, PIMItem.STRING, 8}, {Contact.ORG, PIMItem.STRING, 9},
        {Contact.PHOTO, PIMItem.BINARY, 14}, {Contact.PHOTO_URL, PIMItem.STRING, 16},
        {Contact.PUBLIC_KEY, PIMItem.BINARY, 15}, {Contact.PUBLIC_KEY_STRING, PIMItem.STRING, 17},
        {Contact.REVISION, PIMItem.DATE, 1}, {Contact.TEL, PIMItem.STRING, 10},
        {Contact.TITLE, PIMItem.STRING, 11}, {Contact.UID, PIMItem.STRING, 0},
        {Contact.URL, PIMItem.STRING, 12}};
    // Attribute value and label id, in the order the attributes are looked for.
    private static final int[][] ATTRIBUTES = {{1, 19}, {2, 20}, {4, 21}, {8, 22}, {16, 23}, {32, 24}, {64, 25},
        {128, 26}, {256, 27}, {512, 28}};
    private static final int[] ADDR_LABELS = {33, 31, 36, 32, 35, 34, 30};
    private static final int[] NAME_LABELS = {37, 38, 39, 40, 41};

    private static Hashtable attributeLabels;
    private static Hashtable addrLabels;
    private static Hashtable nameLabels;

    protected ContactListImpl(String name) {
        super(name, PIM.CONTACT_LIST);
        SimpleFields.putLabels(labels, FIELDS);
        fillSharedLabels();
    }

    // The kind's data type of a standard field, -1 for any other id; items
    // that belong to no list check their fields with it.
    static int fieldDataType(int field) {
        return SimpleFields.dataTypeOf(FIELDS, field);
    }

    public static ContactListImpl create(String name) {
        return new ContactListImpl(name);
    }

    private static synchronized void fillSharedLabels() {
        if (attributeLabels != null && addrLabels != null && nameLabels != null) {
            return;
        }
        attributeLabels = new Hashtable(16);
        for (int i = 0; i < ATTRIBUTES.length; i++) {
            attributeLabels.put(new Integer(ATTRIBUTES[i][0]), I18nText.pimText(ATTRIBUTES[i][1]));
        }
        addrLabels = labelTable(ADDR_LABELS);
        nameLabels = labelTable(NAME_LABELS);
    }

    private static Hashtable labelTable(int[] ids) {
        Hashtable table = new Hashtable(16);
        for (int i = 0; i < ids.length; i++) {
            table.put(new Integer(i), I18nText.pimText(ids[i]));
        }
        return table;
    }

    protected int dataTypeOf(int field) {
        return SimpleFields.dataTypeOf(FIELDS, field);
    }

    protected boolean isStringArrayField(int field) {
        return field == Contact.NAME || field == Contact.ADDR;
    }

    public String getAttributeLabel(int attribute) {
        String label = (String) attributeLabels.get(new Integer(attribute));
        if (label == null) {
            throw new IllegalArgumentException("Attribute is not valid");
        }
        int[] supported = getSupportedFields();
        for (int i = 0; i < supported.length; i++) {
            if (isSupportedAttribute(supported[i], attribute)) {
                return label;
            }
        }
        throw new UnsupportedFieldException("Attribute is not supported");
    }

    public String getArrayElementLabel(int field, int element) {
        if (!isStringArrayField(field)) {
            throw new IllegalArgumentException("StringArrayField is not valid");
        }
        int size = field == Contact.NAME ? 5 : 7;
        if (element < 0 || element >= size) {
            throw new IllegalArgumentException("arrayElement is not valid");
        }
        int[] elements = arrayElements == null ? null : (int[]) arrayElements.get(new Integer(field));
        if (elements == null) {
            throw new UnsupportedFieldException("Unsupported field");
        }
        if (!isSupportedArrayElement(field, element)) {
            throw new UnsupportedFieldException("Unsupported Array element");
        }
        return (String) (field == Contact.NAME ? nameLabels : addrLabels).get(new Integer(element));
    }

    public int stringArraySize(int field) {
        if (!isStringArrayField(field)) {
            throw new IllegalArgumentException("stringArrayField is not valid");
        }
        checkSupportedField(field);
        return field == Contact.NAME ? 5 : 7;
    }

    public Contact createContact() {
        return new ContactImpl(this);
    }

    public Contact importContact(Contact contact) {
        ContactImpl item = new ContactImpl(this);
        if (contact == null) {
            throw new NullPointerException("Item is null");
        }
        item.importFrom((ContactImpl) contact);
        return item;
    }

    public void removeContact(Contact contact) throws PIMException {
        if (contact == null) {
            throw new NullPointerException("Item is null");
        }
        checkWritable();
        checkOpen();
        ContactImpl item = (ContactImpl) contact;
        checkStored(item);
        while (AsyncNative.step()) {
            nativeRemove(item);
        }
        item.leaveList();
    }

    private native void nativeRemove(ContactImpl item) throws PIMException;
}
