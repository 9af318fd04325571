package com.vylo.security;

import java.io.IOException;
import java.io.UnsupportedEncodingException;

// Reads the DER of one certificate: tags and lengths, times, names and the
// extensions, moving a position through the certificate's own copy of its
// bytes. Every element must lie inside the one that encloses it.
final class DerReader {
    static final String BAD_LENGTH = "Bad length detected in cert DER";
    static final String EXTENSION_PROBLEM = "Extension parsing problem";

    // Tag 0 stands for any of the string types a name value may have.
    static final int ANY_STRING = 0;
    static final int INTEGER = 0x02;
    static final int BIT_STRING = 0x03;
    static final int OCTET_STRING = 0x04;
    static final int OBJECT_ID = 0x06;
    static final int SEQUENCE = 0x30;
    static final int SET = 0x31;
    static final int UTC_TIME = 0x17;
    static final int GENERALIZED_TIME = 0x18;
    static final int EXTENSIONS = 0xa3;

    // 1.2.840.113549.1.1.x, followed by x and NULL parameters.
    private static final byte[] ALGORITHM_PREFIX = {0x30, 0x0d, 0x06, 0x09, 0x2a, (byte) 0x86, 0x48, (byte) 0x86,
        (byte) 0xf7, 0x0d, 0x01, 0x01};
    private static final byte[] NULL_PARAMETERS = {0x05, 0x00};
    // id-kp: 1.3.6.1.5.5.7.3.x
    private static final byte[] KEY_PURPOSE_PREFIX = {0x2b, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03};
    // 1.2.840.113549.1.9.1
    private static final byte[] EMAIL_ADDRESS = {0x2a, (byte) 0x86, 0x48, (byte) 0x86, (byte) 0xf7, 0x0d, 0x01, 0x09,
        0x01};
    // Labels of id-at 2.5.4.x by x; null where the type is shown in hex.
    private static final String[] ATTRIBUTE_LABELS = {null, null, null, "CN", "SN", null, "C", "L", "ST", "STREET",
        "O", "OU"};
    private static final int ORGANIZATION = 10;
    private static final int COUNTRY = 6;

    private static final int KEY_USAGE = 15;
    private static final int SUBJECT_ALT_NAME = 17;
    private static final int BASIC_CONSTRAINTS = 19;
    private static final int EXTENDED_KEY_USAGE = 37;
    // Bits 0 (digitalSignature) to 8 (decipherOnly) are all RFC 5280 defines.
    private static final int KEY_USAGE_BITS = 9;
    static final int UNLIMITED_PATH = 0xffff;

    final byte[] der;
    int position;

    DerReader(byte[] der) {
        this.der = der;
    }

    // Reads the tag and length at the position and leaves it at the content.
    int getLength(int tag) throws IOException {
        int actual = der[position] & 0xff;
        boolean matches = tag == ANY_STRING ? isStringTag(actual) : actual == tag;
        if (!matches) {
            throw new IOException("getLen() err 2");
        }
        int first = der[position + 1] & 0xff;
        position += 2;
        if (first < 0x80) {
            return first;
        }
        int n = first - 0x80;
        if (n > 2 || n > der.length - position) {
            throw new IOException("getLen() err 1");
        }
        int length = 0;
        for (int i = 0; i < n; i++) {
            length = (length << 8) | (der[position++] & 0xff);
        }
        return length;
    }

    // getLength, with the content required to end by end.
    int enter(int tag, int end, String overrun) throws IOException {
        int length = getLength(tag);
        if (length > end - position) {
            throw new IOException(overrun);
        }
        return length;
    }

    int enter(int tag, int end) throws IOException {
        return enter(tag, end, BAD_LENGTH);
    }

    // Enters the element and returns where its content ends.
    int contentEnd(int tag, int end, String overrun) throws IOException {
        int length = enter(tag, end, overrun);
        return position + length;
    }

    int contentEnd(int tag, int end) throws IOException {
        return contentEnd(tag, end, BAD_LENGTH);
    }

    private static boolean isStringTag(int tag) {
        return tag == 0x13 || tag == 0x14 || tag == 0x0c || tag == 0x16 || tag == 0x12;
    }

    void match(byte[] expected) throws IOException {
        if (expected.length > der.length - position) {
            throw new IOException("match() error 2");
        }
        for (int i = 0; i < expected.length; i++) {
            if (der[position++] != expected[i]) {
                throw new IOException("match() error 1");
            }
        }
    }

    // The last byte of a PKCS#1 algorithm: 1 rsaEncryption, 2 to 5 the
    // signatures with MD2, MD4, MD5 and SHA-1, 11 and up the SHA-2 ones.
    int parseAlgorithmId() throws IOException {
        try {
            match(ALGORITHM_PREFIX);
            int algorithm = der[position++];
            match(NULL_PARAMETERS);
            return algorithm;
        } catch (IOException e) {
            throw new IOException("Algorithm Id parsing failed");
        } catch (IndexOutOfBoundsException e) {
            throw new IOException("Algorithm Id parsing failed");
        }
    }

    // A UTCTime of 13 bytes or a GeneralizedTime of 15 (RFC 5280 uses the
    // latter from 2050), both in seconds with 'Z'.
    long readTime() throws IOException {
        int tag = der[position] & 0xff;
        int length = tag == GENERALIZED_TIME ? 15 : 13;
        match(new byte[] {(byte) (tag == GENERALIZED_TIME ? GENERALIZED_TIME : UTC_TIME), (byte) length});
        if (length > der.length - position) {
            throw new IOException(BAD_LENGTH);
        }
        long time = length == 13 ? getUTCTime(der, position) : getGeneralizedTime(der, position);
        position += length;
        return time;
    }

    static long getUTCTime(byte[] bytes, int offset) throws IOException {
        if (bytes[offset + 12] != 'Z') {
            throw new IOException("getUTCTime() err 1");
        }
        int year = twoDigits(bytes, offset);
        year += year < 50 ? 2000 : 1900;
        return utcMillis(year, bytes, offset + 2);
    }

    static long getGeneralizedTime(byte[] bytes, int offset) throws IOException {
        if (bytes[offset + 14] != 'Z') {
            throw new IOException("getUTCTime() err 1");
        }
        int year = twoDigits(bytes, offset) * 100 + twoDigits(bytes, offset + 2);
        return utcMillis(year, bytes, offset + 4);
    }

    // Month, day, hour, minute and second as two digits each from offset;
    // out-of-range fields carry over as a lenient calendar would.
    private static long utcMillis(int year, byte[] bytes, int offset) throws IOException {
        int month = twoDigits(bytes, offset) - 1;
        int day = twoDigits(bytes, offset + 2);
        int hour = twoDigits(bytes, offset + 4);
        int minute = twoDigits(bytes, offset + 6);
        int second = twoDigits(bytes, offset + 8);
        year += floorDiv(month, 12);
        month -= floorDiv(month, 12) * 12;
        long days = daysFromCivil(year, month + 1) + day - 1;
        return (((days * 24 + hour) * 60 + minute) * 60 + second) * 1000L;
    }

    private static int floorDiv(int a, int b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }

    // Days from 1970-01-01 to the first of the month (proleptic Gregorian).
    private static long daysFromCivil(int year, int month) {
        int y = month <= 2 ? year - 1 : year;
        int era = floorDiv(y, 400);
        int yearOfEra = y - era * 400;
        int monthIndex = month > 2 ? month - 3 : month + 9;
        int dayOfYear = (153 * monthIndex + 2) / 5;
        int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097L + dayOfEra - 719468;
    }

    private static int twoDigits(byte[] bytes, int offset) throws IOException {
        int high = bytes[offset] - '0';
        int low = bytes[offset + 1] - '0';
        if (high < 0 || high > 9) {
            throw new IOException("getUTCTime() err 2");
        }
        if (low < 0 || low > 9) {
            throw new IOException("getUTCTime() err 3");
        }
        return high * 10 + low;
    }

    // Reads RDNs up to end into names: [0] the whole name as text,
    // [1] the organization, [2] the country. One attribute per RDN.
    void parseName(int end, String[] names) throws IOException {
        StringBuffer text = new StringBuffer();
        while (position < end) {
            if (text.length() > 0) {
                text.append(';');
            }
            int setEnd = contentEnd(SET, end);
            setEnd = contentEnd(SEQUENCE, setEnd);
            int oidLength = enter(OBJECT_ID, setEnd);
            int oid = position;
            position += oidLength;
            int attribute = attributeNumber(oid, oidLength);
            text.append(attributeLabel(oid, oidLength, attribute)).append('=');
            int valueLength = enter(ANY_STRING, setEnd);
            if (valueLength > 0) {
                String value = DistinguishedName.escape(decodeUtf8(position, valueLength));
                text.append(value);
                if (attribute == ORGANIZATION) {
                    names[1] = value;
                } else if (attribute == COUNTRY) {
                    names[2] = value;
                }
            }
            position += valueLength;
        }
        names[0] = text.toString();
    }

    // x of id-at 2.5.4.x, or -1.
    private int attributeNumber(int oid, int length) {
        if (length == 3 && der[oid] == 0x55 && der[oid + 1] == 0x04) {
            return der[oid + 2] & 0xff;
        }
        return -1;
    }

    private String attributeLabel(int oid, int length, int attribute) {
        if (attribute >= 0 && attribute < ATTRIBUTE_LABELS.length && ATTRIBUTE_LABELS[attribute] != null) {
            return ATTRIBUTE_LABELS[attribute];
        }
        if (isAt(oid, length, EMAIL_ADDRESS)) {
            return "EmailAddress";
        }
        return hexColon(oid, length);
    }

    private boolean isAt(int offset, int length, byte[] expected) {
        if (length < expected.length) {
            return false;
        }
        for (int i = 0; i < expected.length; i++) {
            if (der[offset + i] != expected[i]) {
                return false;
            }
        }
        return true;
    }

    private String decodeUtf8(int offset, int length) throws IOException {
        try {
            return new String(der, offset, length, "UTF-8");
        } catch (UnsupportedEncodingException e) {
            throw new IOException(e.getMessage());
        }
    }

    String hexColon(int offset, int length) {
        final String digits = "0123456789ABCDEF";
        StringBuffer out = new StringBuffer(length * 3);
        for (int i = 0; i < length; i++) {
            if (i > 0) {
                out.append(':');
            }
            int b = der[offset + i] & 0xff;
            out.append(digits.charAt(b >> 4)).append(digits.charAt(b & 15));
        }
        return out.toString();
    }

    // The [3] extensions of a version 3 certificate, up to end.
    void parseExtensions(int end, X509Certificate cert) throws IOException {
        int explicitEnd = contentEnd(EXTENSIONS, end, EXTENSION_PROBLEM);
        int listEnd = contentEnd(SEQUENCE, explicitEnd, EXTENSION_PROBLEM);
        while (position < listEnd) {
            int extensionEnd = contentEnd(SEQUENCE, listEnd, EXTENSION_PROBLEM);
            int oidLength = enter(OBJECT_ID, extensionEnd, EXTENSION_PROBLEM);
            int oid = position;
            position += oidLength;
            boolean critical = false;
            if (position + 3 <= extensionEnd && der[position] == 0x01 && der[position + 1] == 0x01) {
                critical = der[position + 2] == (byte) 0xff;
                position += 3;
            }
            int valueEnd = contentEnd(OCTET_STRING, extensionEnd, EXTENSION_PROBLEM);
            int kind = oidLength == 3 && der[oid] == 0x55 && der[oid + 1] == 0x1d ? der[oid + 2] & 0xff : -1;
            switch (kind) {
                case KEY_USAGE:
                    parseKeyUsage(valueEnd, cert);
                    break;
                case SUBJECT_ALT_NAME:
                    parseSubjectAltName(valueEnd, cert);
                    break;
                case BASIC_CONSTRAINTS:
                    parseBasicConstraints(valueEnd, cert);
                    break;
                case EXTENDED_KEY_USAGE:
                    parseExtendedKeyUsage(valueEnd, critical, cert);
                    break;
                default:
                    if (critical) {
                        cert.unknownCriticalExtension = true;
                    }
            }
            position = valueEnd;
        }
        if (position != listEnd) {
            throw new IOException(EXTENSION_PROBLEM);
        }
    }

    private void parseKeyUsage(int end, X509Certificate cert) throws IOException {
        int length = enter(BIT_STRING, end, EXTENSION_PROBLEM);
        if (length < 1) {
            throw new IOException(EXTENSION_PROBLEM);
        }
        int unusedBits = der[position] & 0xff;
        int bits = (length - 1) * 8 - unusedBits;
        int usage = 0;
        for (int i = 0; i < bits && i < KEY_USAGE_BITS; i++) {
            if ((der[position + 1 + i / 8] & (0x80 >> (i % 8))) != 0) {
                usage |= 1 << i;
            }
        }
        cert.keyUsage = usage;
    }

    // Whole tag-length-value entries: a long entry cannot shift the walk
    // into the middle of another one.
    private void parseSubjectAltName(int end, X509Certificate cert) throws IOException {
        int listEnd = contentEnd(SEQUENCE, end, EXTENSION_PROBLEM);
        while (position < listEnd) {
            int tag = der[position] & 0xff;
            if ((tag & 0xc0) != 0x80) {
                throw new IOException(EXTENSION_PROBLEM);
            }
            int length = enter(tag, listEnd, EXTENSION_PROBLEM);
            int type = tag & 0x1f;
            Object value;
            if (CertificateExtensions.isText(type)) {
                char[] chars = new char[length];
                for (int i = 0; i < length; i++) {
                    chars[i] = (char) (der[position + i] & 0xff);
                }
                value = new String(chars);
            } else {
                byte[] raw = new byte[length];
                System.arraycopy(der, position, raw, 0, length);
                value = raw;
            }
            cert.subjectAltNames = new CertificateExtensions(type, value, cert.subjectAltNames);
            position += length;
        }
    }

    private void parseBasicConstraints(int end, X509Certificate cert) throws IOException {
        int sequenceEnd = contentEnd(SEQUENCE, end, EXTENSION_PROBLEM);
        if (position == sequenceEnd) {
            return;
        }
        if (position + 3 <= sequenceEnd && der[position] == 0x01 && der[position + 1] == 0x01) {
            cert.isCA = der[position + 2] == (byte) 0xff;
            position += 3;
        }
        int length = position < sequenceEnd && der[position] == INTEGER ? enter(INTEGER, sequenceEnd,
                EXTENSION_PROBLEM) : 0;
        if (length > 0) {
            if (der[position] < 0) {
                throw new IOException(EXTENSION_PROBLEM);
            }
            // Any constraint this long allows every chain a device meets.
            int value = 0;
            for (int i = 0; i < length; i++) {
                value = Math.min(UNLIMITED_PATH, (value << 8) | (der[position + i] & 0xff));
            }
            cert.pathLength = value;
        } else if (cert.isCA) {
            cert.pathLength = UNLIMITED_PATH;
        }
    }

    private void parseExtendedKeyUsage(int end, boolean critical, X509Certificate cert) throws IOException {
        cert.extendedKeyUsage = 0;
        int listEnd = contentEnd(SEQUENCE, end, EXTENSION_PROBLEM);
        while (position < listEnd) {
            int length = enter(OBJECT_ID, listEnd, EXTENSION_PROBLEM);
            int purpose = length == 8 && isAt(position, length, KEY_PURPOSE_PREFIX) ? der[position + 7] : 0;
            if (purpose >= 1 && purpose <= 8) {
                cert.extendedKeyUsage |= 1 << purpose;
            } else if (critical) {
                cert.unknownCriticalExtension = true;
            }
            position += length;
        }
    }
}
