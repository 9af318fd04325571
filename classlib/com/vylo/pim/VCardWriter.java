package com.vylo.pim;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;

import javax.microedition.pim.Contact;
import javax.microedition.pim.PIMItem;

// One contact as vCard 2.1 or 3.0 text; the versions differ in the version
// line, the CLASS and CATEGORIES names, the type parameters, the name of
// Base64 binaries ("b" in 3.0, RFC 2426) and how values are protected
// (SerialText).
public final class VCardWriter {
    public static final String[] FORMATS = {"VCARD/2.1", "VCARD/3.0"};

    // Attribute bits and their type names, in the order they are written.
    private static final int[] ADDR_TYPES = {Contact.ATTR_HOME, Contact.ATTR_WORK, Contact.ATTR_PREFERRED};
    private static final int[] TEL_TYPES = {Contact.ATTR_PREFERRED, Contact.ATTR_HOME, Contact.ATTR_WORK,
        Contact.ATTR_FAX, Contact.ATTR_MOBILE, Contact.ATTR_PAGER, Contact.ATTR_AUTO, Contact.ATTR_SMS};
    private static final int[] EMAIL_TYPES = {Contact.ATTR_PREFERRED, Contact.ATTR_HOME, Contact.ATTR_WORK};

    private final OutputStreamWriter out;
    private final boolean version30;
    private final String encoding;

    public VCardWriter(OutputStream os, String format, String encoding) throws UnsupportedEncodingException {
        out = new OutputStreamWriter(os, encoding);
        version30 = FORMATS[1].equals(format);
        this.encoding = encoding;
    }

    public void begin() throws IOException {
        out.write("BEGIN:VCARD\r\nVERSION:" + (version30 ? "3.0" : "2.1") + "\r\n");
    }

    public void end() throws IOException {
        out.write("END:VCARD\r\n");
    }

    public void writeCategories(String[] categories) throws IOException {
        StringBuffer value = new StringBuffer();
        for (int i = 0; i < categories.length; i++) {
            value.append(i == 0 ? "" : ",").append(version30 ? SerialText.escape30(categories[i]) : categories[i]);
        }
        line(version30 ? "CATEGORIES" : "X-VYLO-CATEGORIES", value.toString(), version30);
    }

    private void line(String name, String value, boolean escaped) throws IOException {
        if (!escaped && version30 && SerialText.needsBase64(value)) {
            // 3.0 text has no escape for CR or blanks alone; RFC 2425 encodes such values
            out.write(name + ";ENCODING=b:" + folded(Base64Codec.encode(value.getBytes(encoding))) + "\r\n");
            return;
        }
        SerialText.writeLine(out, name, escaped ? value : text(value), version30, encoding);
    }

    // A single text value as this version writes it.
    private String text(String value) {
        return version30 ? SerialText.escape30(value) : value;
    }

    private static String typeName(int attribute) {
        switch (attribute) {
        case Contact.ATTR_HOME: return "HOME";
        case Contact.ATTR_WORK: return "WORK";
        case Contact.ATTR_PREFERRED: return "PREF";
        case Contact.ATTR_FAX: return "FAX";
        case Contact.ATTR_MOBILE: return "CELL";
        case Contact.ATTR_PAGER: return "PAGER";
        case Contact.ATTR_AUTO: return "CAR";
        default: return "MSG";
        }
    }

    // ";HOME;CELL" in 2.1, ";TYPE=HOME,CELL" in 3.0.
    private String parameters(int[] types, int attributes) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < types.length; i++) {
            if ((attributes & types[i]) == 0) {
                continue;
            }
            if (version30) {
                b.append(b.length() == 0 ? ";TYPE=" : ",");
            } else {
                b.append(';');
            }
            b.append(typeName(types[i]));
        }
        return b.toString();
    }

    // N and ADR: the elements joined by ";", each protected on its own.
    private String elements(String[] values) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < values.length; i++) {
            String v = values[i] == null ? "" : values[i];
            b.append(i == 0 ? "" : ";").append(version30 ? SerialText.escape30(v) : SerialText.escapeSemicolons(v));
        }
        return b.toString();
    }

    // Long Base64 text folded into lines a reader joins again.
    private static String folded(String base64) {
        StringBuffer b = new StringBuffer(base64.length() + base64.length() / 24);
        for (int i = 0; i < base64.length(); i += 72) {
            b.append(i == 0 ? "" : "\r\n ").append(base64.substring(i, Math.min(base64.length(), i + 72)));
        }
        return b.toString();
    }

    static String className(int value) {
        switch (value) {
        case Contact.CLASS_CONFIDENTIAL: return "CONFIDENTIAL";
        case Contact.CLASS_PRIVATE: return "PRIVATE";
        case Contact.CLASS_PUBLIC: return "PUBLIC";
        default: return null;
        }
    }

    public void writeField(int field, PIMItem item) throws IOException {
        int n = item.countValues(field);
        for (int i = 0; i < n; i++) {
            int attributes = item.getAttributes(field, i);
            switch (field) {
            case Contact.ADDR:
                line("ADR" + parameters(ADDR_TYPES, attributes), elements(item.getStringArray(field, i)), true);
                break;
            case Contact.NAME:
                line("N", elements(item.getStringArray(field, i)), true);
                break;
            case Contact.BIRTHDAY:
                line("BDAY", VCalendarWriter.formatDateTime(item.getDate(field, i)), true);
                break;
            case Contact.REVISION:
                line("REV", VCalendarWriter.formatDateTime(item.getDate(field, i)), true);
                break;
            case Contact.CLASS:
                String name = className(item.getInt(field, i));
                if (name != null) {
                    line(version30 ? "CLASS" : "X-VYLO-CLASS", name, true);
                }
                break;
            case Contact.PHOTO:
            case Contact.PUBLIC_KEY:
                String property = field == Contact.PHOTO ? "PHOTO" : "KEY";
                out.write(property + (version30 ? ";ENCODING=b:" : ";ENCODING=BASE64:")
                    + folded(SerialText.base64Of(item.getBinary(field, i))) + "\r\n");
                break;
            case Contact.TEL:
                line("TEL" + parameters(TEL_TYPES, attributes), item.getString(field, i), false);
                break;
            case Contact.EMAIL:
                line("EMAIL" + parameters(EMAIL_TYPES, attributes), item.getString(field, i), false);
                break;
            case Contact.FORMATTED_ADDR:
                line("LABEL" + parameters(ADDR_TYPES, attributes), item.getString(field, i), false);
                break;
            default:
                String simple = simpleName(field);
                if (simple != null) {
                    line(simple, item.getString(field, i), false);
                }
                break;
            }
        }
    }

    private static String simpleName(int field) {
        switch (field) {
        case Contact.FORMATTED_NAME: return "FN";
        case Contact.NICKNAME: return "NICKNAME";
        case Contact.NOTE: return "NOTE";
        case Contact.ORG: return "ORG";
        case Contact.PHOTO_URL: return "PHOTO;VALUE=URL";
        case Contact.PUBLIC_KEY_STRING: return "X-VYLO-KEY-STR";
        case Contact.TITLE: return "TITLE";
        case Contact.UID: return "UID";
        case Contact.URL: return "URL";
        default: return null;
        }
    }
}
