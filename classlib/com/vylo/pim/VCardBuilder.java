package com.vylo.pim;

import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;
import java.util.Vector;

import javax.microedition.pim.Contact;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.UnsupportedFieldException;

// The vCard side of the reader: the version check of a parsed card, nested
// cards, and each property of a VCARD component mapped to a Contact field.
// Also the value helpers the vCalendar side shares: plain values, dates,
// CLASS, categories and quoted-printable text in its character set.
final class VCardBuilder {
    private VCardBuilder() {
    }

    // ---------------------------------------------------------------- assembly

    static Vector assemble(VCardParser p) {
        p.calendarBuild = false;
        Vector components = p.components;
        boolean versionFound = false;
        for (int i = 0; i < components.size(); i++) {
            VCardComponent c = (VCardComponent) components.elementAt(i);
            if (c.name.length() > 0) {
                continue;
            }
            for (int j = 0; j < c.properties.size(); j++) {
                VCardProperty property = (VCardProperty) c.properties.elementAt(j);
                if (property.name.equalsIgnoreCase("VERSION")
                    && (property.value.equals("2.1") || property.value.equals("3.0"))) {
                    p.version = property.value;
                    versionFound = true;
                    break;
                }
            }
        }
        if (!versionFound) {
            p.failure = "Internal error: no VERSION 2.1 or 3.0";
            return null;
        }
        if (p.nestedCardSeen && components.size() > 1) {
            // an outer card's properties are shared by the cards nested in it
            VCardComponent outer = (VCardComponent) components.elementAt(0);
            for (int i = 1; i < components.size(); i++) {
                VCardComponent inner = (VCardComponent) components.elementAt(i);
                for (int j = 0; j < outer.properties.size(); j++) {
                    VCardProperty property = (VCardProperty) outer.properties.elementAt(j);
                    if (!property.name.equalsIgnoreCase("VERSION")) {
                        inner.properties.addElement(property);
                    }
                }
            }
            components.removeElementAt(0);
        }
        Vector items = new Vector(components.size());
        for (int i = 0; i < components.size(); i++) {
            PIMItemImpl contact = buildContact(p, (VCardComponent) components.elementAt(i));
            if (contact != null) {
                items.addElement(contact);
            }
        }
        return items;
    }

    // ---------------------------------------------------------------- contact

    static PIMItemImpl buildContact(VCardParser p, VCardComponent component) {
        for (int i = 0; i < component.properties.size(); i++) {
            VCardProperty property = (VCardProperty) component.properties.elementAt(i);
            if (property.name.equalsIgnoreCase("VERSION")) {
                String v = property.value.trim();
                if (!v.equals("2.1") && !v.equals("3.0")) {
                    return null;
                }
                component.properties.removeElementAt(i);
                break;
            }
        }
        PIMListImpl list = p.listFor(PIM.CONTACT_LIST);
        if (list == null) {
            return null;
        }
        ContactImpl contact = (ContactImpl) ((ContactListImpl) list).createContact();
        for (int i = 0; i < component.properties.size(); i++) {
            VCardProperty property = (VCardProperty) component.properties.elementAt(i);
            if (property.value == null || property.value.length() == 0) {
                continue;
            }
            p.mapping = property;
            // a value that does not decode is dropped, the card kept
            String text = decodeContactValue(p, property);
            if (text != null && !mapContact(p, contact, property, text, list)) {
                return refused(p, property);
            }
        }
        if (p.target == null) {
            contact.list = null;
        }
        return contact;
    }

    // No item: the message names the property and its line.
    static PIMItemImpl refused(VCardParser p, VCardProperty property) {
        p.failure = "The item could not be read: " + VCardParser.where(property.line, property.name);
        return null;
    }

    private static boolean isBinary(VCardProperty property) {
        if (property.name.equalsIgnoreCase("KEY")) {
            return true;
        }
        return property.name.equalsIgnoreCase("PHOTO") && property.parameter("VALUE") == null
            && property.parameter("ENCODING") != null;
    }

    // Base64 by its 2.1 name or its 3.0 one ("b", RFC 2426).
    static boolean isBase64(String how) {
        return "BASE64".equalsIgnoreCase(how) || "B".equalsIgnoreCase(how);
    }

    // The value text after its ENCODING parameters; null for malformed
    // quoted-printable or Base64, or bytes its CHARSET cannot give.
    private static String decodeContactValue(VCardParser p, VCardProperty property) {
        boolean binary = isBinary(property);
        String value = property.value;
        for (int i = 0; i < property.parameters.size(); i++) {
            VCardParameter parameter = (VCardParameter) property.parameters.elementAt(i);
            if (!parameter.name.equalsIgnoreCase("ENCODING")) {
                continue;
            }
            String how = parameter.firstValue();
            if (isBase64(how) && !binary) {
                value = base64Text(p, property, value);
                if (value == null) {
                    return null;
                }
                property.exact = true;
            } else if ("QUOTED-PRINTABLE".equalsIgnoreCase(how)) {
                value = QuotedPrintable.decode(value);
                if (value == null) {
                    return null;
                }
                value = binary ? base64OfBytes(value) : inCharset(p, property, value);
                if (value == null) {
                    return null;
                }
                property.decoded = true;
            }
        }
        return value.length() == 0 ? property.value.trim() : value;
    }

    // Base64 text read in the property's CHARSET, else in the stream's
    // encoding; null when it is not Base64 or not in that charset.
    static String base64Text(VCardParser p, VCardProperty property, String value) {
        byte[] bytes = Base64Codec.decodeBytes(value);
        if (bytes == null) {
            return null;
        }
        char[] chars = new char[bytes.length];
        for (int i = 0; i < bytes.length; i++) {
            chars[i] = (char) (bytes[i] & 0xFF);
        }
        return inCharset(p, property, new String(chars));
    }

    // Quoted-printable decodes to one char per byte: binary data keeps those bytes.
    private static String base64OfBytes(String bytesAsChars) {
        byte[] bytes = new byte[bytesAsChars.length()];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) bytesAsChars.charAt(i);
        }
        return Base64Codec.encode(bytes);
    }

    // Decoded quoted-printable bytes read in the property's CHARSET, else in
    // the stream's encoding; null when the charset cannot give them.
    static String inCharset(VCardParser p, VCardProperty property, String bytesAsChars) {
        VCardParameter charset = property.parameter("CHARSET");
        String name = charset != null ? charset.firstValue() : null;
        return VCardText.inCharset(bytesAsChars, name != null ? name.trim() : p.streamEncoding);
    }

    // A value as written before its escapes are read: in a 3.0 card, where
    // blanks are part of the text, untrimmed; otherwise the trimmed or
    // decoded value.
    private static String written(VCardParser p, VCardProperty property, String value) {
        return p.version.equals("3.0") && !property.exact && !property.decoded && property.raw != null
            ? property.raw : value;
    }

    // One text value as the card's version writes it; Base64 gives the
    // text itself.
    private static String text(VCardParser p, VCardProperty property, String value) {
        if (!p.version.equals("3.0") || property.exact) {
            return value;
        }
        return VCardText.unescape30(written(p, property, value));
    }

    private static String piece(VCardParser p, String value, char separator) {
        return p.version.equals("3.0") ? VCardText.unescape30(value) : VCardText.unescapeSeparator(value, separator);
    }

    private static boolean mapContact(VCardParser p, ContactImpl c, VCardProperty property, String value,
            PIMListImpl list) {
        String name = property.name.toUpperCase();
        boolean v30 = p.version.equals("3.0");
        if (name.equals("N")) {
            return addStringArray(p, c, Contact.NAME, written(p, property, value), 0, list);
        } else if (name.equals("ADR")) {
            return addStringArray(p, c, Contact.ADDR, written(p, property, value), attributes(property, false, ADDRESS),
                list);
        } else if (name.equals("EMAIL")) {
            return addValue(c, Contact.EMAIL, text(p, property, value), attributes(property, true, ADDRESS), list);
        } else if (name.equals("LABEL")) {
            return addValue(c, Contact.FORMATTED_ADDR, text(p, property, value), attributes(property, true, ADDRESS),
                list);
        } else if (name.equals("TEL")) {
            return addValue(c, Contact.TEL, telNumber(property, text(p, property, value)),
                attributes(property, true, TELEPHONE), list);
        } else if (name.equals("NICKNAME") && v30 && !property.exact) {
            VCardValueList pieces = new VCardValueList(written(p, property, value), ",");
            for (String s = pieces.next(); s != null; s = pieces.next()) {
                if (!addValue(c, Contact.NICKNAME, VCardText.unescape30(s), 0, list)) {
                    return false;
                }
            }
            return addValue(c, Contact.NICKNAME, VCardText.unescape30(pieces.rest), 0, list);
        } else if (name.equals("BDAY")) {
            return addDateValue(c, value, Contact.BIRTHDAY, true, list);
        } else if (name.equals("REV")) {
            setRevision(c, value);
        } else if (name.equals("PHOTO")) {
            return addPhoto(p, c, property, value, list);
        } else if (name.equals("KEY")) {
            return addBinary(c, Contact.PUBLIC_KEY, value, list);
        } else if (name.equals("X-VYLO-CLASS") || name.equals("CLASS")) {
            // CLASS and CATEGORIES are 3.0 names that 2.1 writers use as well
            return addClass(c, value, list);
        } else if (name.equals("X-VYLO-CATEGORIES") || name.equals("CATEGORIES")) {
            return addCategories(p, c, value, list);
        } else if (name.equals("UID")) {
            setUid(c, value);
        } else {
            int field = simpleField(name);
            if (field >= 0) {
                return addValue(c, field, text(p, property, value), 0, list);
            }
        }
        return true;
    }

    // A number written as a tel: URI (VALUE=uri) is the text after the scheme.
    private static String telNumber(VCardProperty property, String text) {
        VCardParameter kind = property.parameter("VALUE");
        if (kind != null && "uri".equalsIgnoreCase(kind.firstValue()) && text.length() > 4
            && text.substring(0, 4).equalsIgnoreCase("tel:")) {
            return text.substring(4);
        }
        return text;
    }

    private static int simpleField(String name) {
        if (name.equals("FN")) {
            return Contact.FORMATTED_NAME;
        } else if (name.equals("NICKNAME")) {
            return Contact.NICKNAME;
        } else if (name.equals("NOTE")) {
            return Contact.NOTE;
        } else if (name.equals("ORG")) {
            return Contact.ORG;
        } else if (name.equals("TITLE")) {
            return Contact.TITLE;
        } else if (name.equals("URL")) {
            return Contact.URL;
        } else if (name.equals("X-VYLO-KEY-STR")) {
            return Contact.PUBLIC_KEY_STRING;
        }
        return -1;  // ROLE, VALUE, TYPE, ENCODING: ignored
    }

    // ---------------------------------------------------------------- attributes

    private static final String[] TELEPHONE = {"WORK", "X-VYLO-ASST", "CAR", "HOME", "PAGER", "CELL", "FAX", "PREF",
        "X-VYLO-OTHER", "MSG", "BBS", "MODEM", "ISDN"};
    private static final int[] TELEPHONE_BITS = {Contact.ATTR_WORK, Contact.ATTR_ASST, Contact.ATTR_AUTO,
        Contact.ATTR_HOME, Contact.ATTR_PAGER, Contact.ATTR_MOBILE, Contact.ATTR_FAX, Contact.ATTR_PREFERRED,
        Contact.ATTR_OTHER, Contact.ATTR_SMS, Contact.ATTR_OTHER, Contact.ATTR_OTHER, Contact.ATTR_OTHER};
    private static final String[] ADDRESS = {"WORK", "HOME", "X-VYLO-OTHER", "PREF"};
    private static final int[] ADDRESS_BITS = {Contact.ATTR_WORK, Contact.ATTR_HOME, Contact.ATTR_OTHER,
        Contact.ATTR_PREFERRED};

    // The attribute bits of the parameter values: of TYPE parameters only,
    // or of every parameter.
    private static int attributes(VCardProperty property, boolean typeOnly, String[] names) {
        int[] bits = names == TELEPHONE ? TELEPHONE_BITS : ADDRESS_BITS;
        int result = 0;
        for (int i = 0; i < property.parameters.size(); i++) {
            VCardParameter parameter = (VCardParameter) property.parameters.elementAt(i);
            if (typeOnly && !parameter.name.equalsIgnoreCase("TYPE")) {
                continue;
            }
            for (int j = 0; j < parameter.values.size(); j++) {
                String value = (String) parameter.values.elementAt(j);
                for (int k = 0; k < names.length; k++) {
                    if (names[k].equalsIgnoreCase(value)) {
                        result |= bits[k];
                    }
                }
            }
        }
        return result;
    }

    // ---------------------------------------------------------------- shared value helpers

    // A value is added only when it is not empty, the list supports the
    // field and the field has room; a value beyond that is dropped silently.
    static boolean hasRoom(PIMItemImpl item, int field, String text, PIMListImpl list) {
        return text.length() > 0 && list.isSupportedField(field)
            && item.countValues(field) < list.storedMaxValues(field);
    }

    static boolean addValue(PIMItemImpl item, int field, String text, int attributes, PIMListImpl list) {
        if (!hasRoom(item, field, text, list)) {
            return true;
        }
        try {
            item.addString(field, attributes, text);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    static boolean addDateValue(PIMItemImpl item, String text, int field, boolean withTime, PIMListImpl list) {
        if (!hasRoom(item, field, text, list)) {
            return true;
        }
        Date date = withTime ? parseDateTime(text) : parseDate(text);
        if (date == null) {
            return true;
        }
        try {
            item.addDate(field, 0, date.getTime());
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    static boolean addClass(PIMItemImpl item, String text, PIMListImpl list) {
        int field = item.classField();
        if (!hasRoom(item, field, text, list)) {
            return true;
        }
        int value;
        if (text.equalsIgnoreCase("PUBLIC")) {
            value = Contact.CLASS_PUBLIC;
        } else if (text.equalsIgnoreCase("PRIVATE")) {
            value = Contact.CLASS_PRIVATE;
        } else if (text.equalsIgnoreCase("CONFIDENTIAL")) {
            value = Contact.CLASS_CONFIDENTIAL;
        } else {
            return true;
        }
        try {
            item.addInt(field, 0, value);
        } catch (UnsupportedFieldException e) {
            // not held by this list
        } catch (IllegalArgumentException e) {
            return false;
        }
        return true;
    }

    // Categories the list knows are added; ";" separates them in a
    // calendar, "," in a card.
    static boolean addCategories(VCardParser p, PIMItemImpl item, String text, PIMListImpl list) {
        char separator = p.calendarBuild ? ';' : ',';
        Vector pieces = new Vector(10);
        VCardValueList cursor = new VCardValueList(text, String.valueOf(separator));
        for (String s = cursor.next(); s != null; s = cursor.next()) {
            pieces.addElement(piece(p, s, separator));
        }
        pieces.addElement(piece(p, cursor.rest, separator));
        try {
            int m = Math.min(pieces.size(), item.maxCategories());
            for (int i = 0; i < m; i++) {
                String category = (String) pieces.elementAt(i);
                if (list.isCategory(category)) {
                    item.addToCategory(category);
                }
            }
            return true;
        } catch (Exception e) {
            return false;
        }
    }

    static void setUid(PIMItemImpl item, String text) {
        item.setUidValue(text);
        item.uid = text;
    }

    static void setRevision(PIMItemImpl item, String text) {
        Date date = parseDateTime(text);
        if (date != null) {
            item.setRevisionValue(date.getTime());
            item.revisionTime = date.getTime();
        }
    }

    // N and ADR: pieces cut at unescaped ";" fill the elements the list supports.
    private static boolean addStringArray(VCardParser p, PIMItemImpl item, int field, String value, int attributes,
            PIMListImpl list) {
        if (!hasRoom(item, field, value, list)) {
            return true;
        }
        int n = list.stringArraySize(field);
        if (n < 1) {
            return true;
        }
        String[] elements = new String[n];
        VCardValueList pieces = new VCardValueList(value, ";");
        for (int k = 0; ; ) {
            String s = pieces.next();
            boolean last = s == null;
            if (last) {
                s = pieces.rest;
            }
            if (k < n && list.isSupportedArrayElement(field, k)) {
                elements[k] = piece(p, s, ';');
            }
            if (last || ++k >= n) {
                break;
            }
        }
        try {
            item.addStringArray(field, attributes, elements);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static boolean addPhoto(VCardParser p, PIMItemImpl item, VCardProperty property, String value,
            PIMListImpl list) {
        VCardParameter kind = property.parameter("VALUE");
        if (kind != null) {
            return !"URL".equalsIgnoreCase(kind.firstValue()) || addValue(item, Contact.PHOTO_URL,
                text(p, property, value), 0, list);
        }
        return addBinary(item, Contact.PHOTO, value, list);
    }

    // Binary fields hold the bytes of the Base64 text as it was read.
    private static boolean addBinary(PIMItemImpl item, int field, String text, PIMListImpl list) {
        if (!hasRoom(item, field, text, list)) {
            return true;
        }
        try {
            byte[] bytes = text.getBytes();
            item.addBinary(field, 0, bytes, 0, bytes.length);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    // ---------------------------------------------------------------- dates

    private static int number(String text, int from, int to) {
        return Integer.parseInt(text.substring(from, to));
    }

    // yyyyMMddTHHmmss, "Z" after it for UTC; 8 or 10 characters are a date.
    static Date parseDateTime(String text) {
        int length = text.length();
        if (length < 15) {
            return length == 8 || length == 10 ? parseDate(text) : null;
        }
        try {
            int year = number(text, 0, 4);
            int month = number(text, 4, 6);
            int day = number(text, 6, 8);
            int hour = number(text, 9, 11);
            int minute = number(text, 11, 13);
            int second = number(text, 13, 15);
            if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59
                || second < 0 || second > 59) {
                return null;
            }
            boolean utc = length >= 16 && text.charAt(15) == 'Z';
            Calendar c = utc ? Calendar.getInstance(TimeZone.getTimeZone("UTC")) : Calendar.getInstance();
            c.set(Calendar.YEAR, year);
            c.set(Calendar.MONTH, month - 1);
            c.set(Calendar.DAY_OF_MONTH, day);
            c.set(Calendar.HOUR_OF_DAY, hour);
            c.set(Calendar.MINUTE, minute);
            c.set(Calendar.SECOND, second);
            c.set(Calendar.MILLISECOND, 0);
            return c.getTime();
        } catch (RuntimeException e) {
            return null;
        }
    }

    // yyyy-MM-dd or yyyyMMdd at local midnight.
    static Date parseDate(String text) {
        try {
            boolean dashed = text.charAt(4) == '-' && text.charAt(7) == '-';
            int year = number(text, 0, 4);
            int month = dashed ? number(text, 5, 7) : number(text, 4, 6);
            int day = Integer.parseInt(text.substring(dashed ? 8 : 6));
            Calendar c = Calendar.getInstance();
            c.set(Calendar.YEAR, year);
            c.set(Calendar.MONTH, month - 1);
            c.set(Calendar.DAY_OF_MONTH, day);
            c.set(Calendar.HOUR_OF_DAY, 0);
            c.set(Calendar.MINUTE, 0);
            c.set(Calendar.SECOND, 0);
            c.set(Calendar.MILLISECOND, 0);
            return c.getTime();
        } catch (RuntimeException e) {
            return null;
        }
    }
}
