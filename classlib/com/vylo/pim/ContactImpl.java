package com.vylo.pim;

import javax.microedition.pim.Contact;

// A contact: at most one value of a field may be the preferred one.
public class ContactImpl extends PIMItemImpl implements Contact {
    public ContactImpl(PIMListImpl list) {
        super(list);
    }

    int kindDataType(int field) {
        return ContactListImpl.fieldDataType(field);
    }

    int classField() {
        return CLASS;
    }

    protected boolean isRevisionField(int field) {
        return field == REVISION;
    }

    protected boolean isUidField(int field) {
        return field == UID;
    }

    // A new preferred value loses the mark when the field already has one.
    protected int normalizeAttributes(int attributes, int field) {
        int normalized = super.normalizeAttributes(attributes, field);
        if (list != null && (normalized & ATTR_PREFERRED) != 0 && getPreferredIndex(field) >= 0) {
            normalized &= ~ATTR_PREFERRED;
        }
        return normalized;
    }

    public int getPreferredIndex(int field) {
        checkValidField(field);
        if (list != null) {
            list.checkSupportedField(field);
        }
        PIMFieldValues values = holder(field);
        for (int i = 0; i < values.count; i++) {
            if ((values.attributes[i] & ATTR_PREFERRED) != 0) {
                return i;
            }
        }
        return -1;
    }
}
