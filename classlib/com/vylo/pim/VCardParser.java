package com.vylo.pim;

import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.UnsupportedEncodingException;
import java.util.Vector;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;

// Reads one vCard (2.1, 3.0) or one vCalendar (1.0) object from a byte
// stream into PIM items. A character-driven state machine splits the text
// into components, properties and parameters; the builders (VCardBuilder,
// VCalendarBuilder) turn each component into an item. The machine stops at
// the last letter of the closing END line, so a stream of several objects
// is read one object per call.
public final class VCardParser {
    static final int ERROR = 0;
    static final int PROPERTY_NAME = 1;
    static final int PARAMETER_NAME = 2;
    static final int PARAMETER_VALUE = 3;
    static final int PROPERTY_VALUE = 4;
    static final int EXPECT_BEGIN = 5;
    static final int COMPONENT_NAME = 6;
    static final int SKIP_LINE = 7;
    static final int DONE = 8;
    static final int FIRST_PROPERTY_NAME = 9;

    private static final char CR = 13;
    private static final char LF = 10;

    private static final String[] CARD_PROPERTIES = {"FN", "N", "NICKNAME", "PHOTO", "BDAY", "ADR", "TITLE", "TEL",
        "LABEL", "EMAIL", "ROLE", "ORG", "NOTE", "REV", "URL", "UID", "KEY", "X-VYLO-KEY-STR", "X-VYLO-CLASS", "CLASS",
        "X-VYLO-CATEGORIES", "CATEGORIES", "VALUE", "TYPE", "ENCODING", "VERSION"};
    private static final String[] CALENDAR_PROPERTIES = {"ENCODING", "VERSION"};
    private static final String[] ENTRY_PROPERTIES = {"CATEGORIES", "CLASS", "COMPLETED", "DALARM", "DESCRIPTION",
        "NOTE", "DUE", "DTEND", "EXRULE", "EXDATE", "LAST-MODIFIED", "REV", "LOCATION", "RNUM", "PRIORITY", "RDATE",
        "RRULE", "DTSTART", "STATUS", "SUMMARY", "UID", "VALUE", "TYPE", "ENCODING", "VERSION"};

    private static final String[] ADDRESS_PARAMETERS = {"DOM", "INTL", "POSTAL", "X-VYLO-OTHER", "HOME", "WORK",
        "X-VYLO-ASST", "PARCEL"};
    private static final String[] TEL_PARAMETERS = {"HOME", "WORK", "VOICE", "FAX", "MSG", "CELL", "PAGER", "BBS",
        "MODEM", "CAR", "ISDN", "VIDEO", "X-VYLO-OTHER", "X-VYLO-ASST", "X-VIDEO_CALL", "PREF"};
    private static final String[] EMAIL_PARAMETERS = {"AOL", "WORK", "HOME", "PREF", "X-VYLO-OTHER", "AppleLink",
        "ATTMail", "CIS", "eWorld", "INTERNET", "IBMMail", "MCIMail", "POWERSHARE", "PRODIGY", "TLX", "X400"};
    private static final String[] VALUE_PARAMETERS = {"TYPE", "VALUE", "ENCODING", "CHARSET", "LANGUAGE"};

    // The value being read: 0 plain, 1 BASE64, 2 QUOTED-PRINTABLE; its CHARSET.
    int encoding;
    String charset;
    final InputStream in;
    private InputStreamReader reader;
    private InputStreamReader charsetReader;
    private boolean blankSeen;
    private boolean done;
    private boolean pushback;
    private boolean nestedOpen;
    int kind;  // 0 vCard, 1 vCalendar
    int state = EXPECT_BEGIN;
    Vector components;
    private VCardComponent current;
    private VCardProperty property;
    private final StringBuffer token = new StringBuffer();
    private String componentType = "";
    private char ch;
    private int depth;
    boolean calendarBuild;
    String version = "";
    private boolean skipTypeValues;
    private boolean nestedCard;
    boolean nestedCardSeen;
    final PIMListImpl target;
    PIMListImpl contactList;
    PIMListImpl eventList;
    PIMListImpl toDoList;
    // The caller's encoding: quoted-printable bytes without a CHARSET are read in it.
    final String streamEncoding;

    public VCardParser(InputStream in, PIMListImpl target, String encoding) throws UnsupportedEncodingException {
        this.in = in;
        this.target = target;
        this.streamEncoding = encoding;
        if (in != null) {
            reader = new InputStreamReader(in, encoding);
        }
    }

    // ---------------------------------------------------------------- main loop

    // The items of one object, or null for a syntax error, an unsupported
    // version or an object the builders refused.
    public Vector parse() throws UnsupportedEncodingException {
        if (in == null) {
            return null;
        }
        try {
            return parseObject();
        } finally {
            closeList(contactList);
            closeList(eventList);
            closeList(toDoList);
            contactList = eventList = toDoList = null;
        }
    }

    private Vector parseObject() throws UnsupportedEncodingException {
        ch = read();
        while (ch == CR && !done) {
            ch = read();
            if (ch != LF) {
                done = true;
            } else {
                ch = read();
            }
        }
        if (done) {
            return null;
        }
        pushback = true;
        while (!done) {
            if (pushback) {
                pushback = false;
            } else {
                ch = read();
                if (done) {
                    break;
                }
            }
            if (depth == 0 && closesObject()) {
                break;
            }
            step();
            if (state == ERROR) {
                break;
            }
        }
        if (state != DONE || components == null) {
            return null;
        }
        return kind == 0 ? VCardBuilder.assemble(this) : VCalendarBuilder.assemble(this);
    }

    // The closing name at depth 0 completes the object at its last letter.
    // Only short tokens can trim to one of the two names.
    private boolean closesObject() {
        if (token.length() > 64) {
            return false;
        }
        String t = (token.toString() + ch).trim();
        if (t.equalsIgnoreCase("VCALENDAR")) {
            state = DONE;
            return true;
        }
        if (t.equalsIgnoreCase("VCARD")) {
            if (current != null) {
                components.addElement(current);
            }
            state = DONE;
            return true;
        }
        return false;
    }

    // The next character, or 0 with done set at the end or on a read error.
    private char read() {
        try {
            int c = charsetReader != null ? charsetReader.read() : reader.read();
            if (c >= 0) {
                return (char) c;
            }
        } catch (Exception e) {
            // a malformed sequence ends the text like its end
        }
        done = true;
        return 0;
    }

    private void step() throws UnsupportedEncodingException {
        switch (state) {
        case EXPECT_BEGIN: expectBegin(); break;
        case COMPONENT_NAME: componentName(); break;
        case FIRST_PROPERTY_NAME: propertyName(true); break;
        case PROPERTY_NAME: propertyName(false); break;
        case PARAMETER_NAME: parameterName(); break;
        case PARAMETER_VALUE: parameterValue(); break;
        case PROPERTY_VALUE: propertyValue(); break;
        case SKIP_LINE: skipLine(); break;
        default: state = ERROR; break;
        }
    }

    // ---------------------------------------------------------------- characters

    private static boolean isBlank(char c) {
        return c == ' ' || c == '\t';
    }

    private static boolean isLetter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }

    private static boolean isDigit(char c) {
        return c >= '0' && c <= '9';
    }

    private static boolean isParameterValueChar(char c) {
        return c > 31 && c <= 127 && c != '"' && c != ':' && c != ';' && c != ',';
    }

    // A character of a name or parameter. A line break must be CR LF; a
    // blank line is ignored, otherwise the next line must be folded.
    private void append() {
        if (ch != CR) {
            token.append(ch);
            return;
        }
        ch = read();
        if (ch != LF) {
            state = ERROR;
            return;
        }
        if (token.length() == 0) {
            return;
        }
        ch = read();
        if (!isBlank(ch)) {
            state = ERROR;
        }
    }

    private static boolean startsWithIgnoreCase(String s, String prefix) {
        return s.length() >= prefix.length() && s.substring(0, prefix.length()).equalsIgnoreCase(prefix);
    }

    private static boolean endsWithIgnoreCase(String s, String suffix) {
        return s.length() >= suffix.length() && s.substring(s.length() - suffix.length()).equalsIgnoreCase(suffix);
    }

    static boolean isOneOf(String s, String[] names) {
        for (int i = 0; i < names.length; i++) {
            if (names[i].equalsIgnoreCase(s)) {
                return true;
            }
        }
        return false;
    }

    private String takeToken() {
        String t = token.toString();
        token.setLength(0);
        return t;
    }

    // ---------------------------------------------------------------- states

    private void expectBegin() {
        if (ch == ':') {
            String t = takeToken();
            if (t.trim().equalsIgnoreCase("BEGIN") && startsWithIgnoreCase(t, "BEGIN")) {
                depth++;
                state = COMPONENT_NAME;
            } else {
                state = ERROR;
            }
        } else if (ch == '-' || ch == '.' || isLetter(ch) || isDigit(ch) || isBlank(ch)) {
            append();
        } else {
            state = ERROR;
        }
    }

    private void componentName() {
        if (ch == CR) {
            ch = read();
            if (ch != LF) {
                state = ERROR;
                return;
            }
            component(takeToken().trim());
        } else if ("ACDELNORTVacdelnortv".indexOf(ch) >= 0 || isBlank(ch)) {
            token.append(ch);
        } else {
            state = ERROR;
        }
    }

    private void beginOuter(String type, int objectKind) {
        components = new Vector(10);
        current = new VCardComponent();
        componentType = type;
        kind = objectKind;
        state = FIRST_PROPERTY_NAME;
    }

    private void component(String name) {
        if (name.equalsIgnoreCase("VCARD")) {
            if (depth == 2) {
                nestedCard = true;
            }
            if (!nestedCard) {
                if (depth == 1) {
                    beginOuter("VCARD", 0);
                } else {
                    state = DONE;
                }
                return;
            }
            nestedCardSeen = true;
            if (depth < 2) {
                nestedCard = false;
            }
            if (depth == 2) {
                if (current != null) {
                    components.addElement(current);
                }
                current = new VCardComponent();
                nestedOpen = true;
                componentType = "VCARD";
                state = FIRST_PROPERTY_NAME;
            } else if (depth == 1 && nestedOpen) {
                components.addElement(current);
                current = null;
                nestedOpen = false;
                componentType = "VCARD";
                state = FIRST_PROPERTY_NAME;
            } else {
                state = ERROR;
            }
        } else if (name.equalsIgnoreCase("VCALENDAR")) {
            if (depth == 1) {
                beginOuter("VCALENDAR", 1);
            } else {
                state = DONE;
            }
        } else if (name.equalsIgnoreCase("VEVENT") || name.equalsIgnoreCase("VTODO")) {
            String type = name.toUpperCase();
            if (depth == 2) {
                if (current != null) {
                    components.addElement(current);
                }
                current = new VCardComponent();
                nestedOpen = true;
                componentType = type;
                state = FIRST_PROPERTY_NAME;
            } else if (depth == 1 && nestedOpen && current != null) {
                current.name = type;
                components.addElement(current);
                current = null;
                nestedOpen = false;
                componentType = "VCALENDAR";
                state = FIRST_PROPERTY_NAME;
            } else {
                state = ERROR;
            }
        } else {
            state = DONE;
        }
    }

    private boolean isKnownProperty(String name) {
        if (componentType.equals("VCARD")) {
            return isOneOf(name, CARD_PROPERTIES);
        }
        if (componentType.equals("VCALENDAR")) {
            return isOneOf(name, CALENDAR_PROPERTIES);
        }
        return isOneOf(name, ENTRY_PROPERTIES);
    }

    private void propertyName(boolean first) {
        if (ch != ':' && ch != ';') {
            if (ch == '-' || isLetter(ch) || isDigit(ch) || isBlank(ch) || ch == CR || (!first && ch == '.')) {
                append();
            } else {
                state = ERROR;
            }
            return;
        }
        String raw = token.toString();
        String name = raw.trim();
        if (ch == ':' && name.equalsIgnoreCase("END") && startsWithIgnoreCase(raw, "END")) {
            depth--;
            if (first ? depth > 1 || depth < 0 : depth == 0 && property != null) {
                state = ERROR;
                return;
            }
            property = null;
            token.setLength(0);
            state = COMPONENT_NAME;
            return;
        }
        if (ch == ':' && name.equalsIgnoreCase("BEGIN") && endsWithIgnoreCase(raw, "BEGIN")) {
            if (++depth == 1) {
                state = ERROR;
                return;
            }
            property = null;
            token.setLength(0);
            state = COMPONENT_NAME;
            return;
        }
        if (ch == ';' && (first ? name : raw).equalsIgnoreCase("END")) {
            state = ERROR;
            return;
        }
        token.setLength(0);
        if (isKnownProperty(raw) && (!first || depth == 1 || depth == 2)) {
            if (property == null) {
                property = new VCardProperty();
            }
            property.name = raw;
            if (ch == ':') {
                state = PROPERTY_VALUE;
            } else {
                state = PARAMETER_NAME;
                blankSeen = false;
            }
        } else {
            // unknown and group-prefixed names are skipped with their continuation lines
            property = null;
            state = SKIP_LINE;
        }
    }

    // Whether a parameter name may be given a value with "=" on this
    // property; sets skipTypeValues as the last matching rule says.
    private boolean acceptParameter(String propertyName, String name) {
        boolean accepted = false;
        boolean skip = false;
        if (name.equalsIgnoreCase("ENCODING") || name.equalsIgnoreCase("CHARSET") || startsWithIgnoreCase(name, "X-")) {
            accepted = true;
        }
        boolean photo = isOneOf(propertyName, new String[] {"PHOTO", "KEY", "LOGO"});
        boolean address = propertyName.equalsIgnoreCase("ADR") || propertyName.equalsIgnoreCase("LABEL");
        boolean tel = propertyName.equalsIgnoreCase("TEL");
        boolean email = propertyName.equalsIgnoreCase("EMAIL");
        if ((photo && (name.equalsIgnoreCase("TYPE") || name.equalsIgnoreCase("VALUE")))
            || (address && isOneOf(name, ADDRESS_PARAMETERS)) || (tel && isOneOf(name, TEL_PARAMETERS))
            || (email && isOneOf(name, EMAIL_PARAMETERS))) {
            accepted = true;
        }
        if ((address || tel || email) && name.equalsIgnoreCase("TYPE")) {
            accepted = true;
            skip = version.equals("2.1");
        }
        if (accepted) {
            skipTypeValues = skip;
        }
        return accepted;
    }

    private void parameterName() {
        if (isBlank(ch)) {
            blankSeen = true;
        } else if (ch == '=') {
            String raw = takeToken();
            if ((raw.length() > 0 && isBlank(raw.charAt(0))) || !acceptParameter(property.name, raw.trim())) {
                state = ERROR;
                return;
            }
            property.parameters.addElement(new VCardParameter(raw.trim()));
            state = PARAMETER_VALUE;
            blankSeen = true;
        } else if (ch == ';' || ch == ':') {
            if (blankSeen) {
                state = ERROR;
                return;
            }
            // a bare value: the collected token is a TYPE value
            property.parameters.addElement(new VCardParameter("TYPE"));
            state = PARAMETER_VALUE;
            pushback = true;
        } else if (ch == '-' || ch == CR || isLetter(ch) || isDigit(ch)) {
            append();
        } else {
            state = ERROR;
        }
    }

    private void parameterValue() throws UnsupportedEncodingException {
        if (ch != ',' && ch != ';' && ch != ':') {
            if (ch == CR || isBlank(ch) || isParameterValueChar(ch)) {
                append();
            } else {
                state = ERROR;
            }
            return;
        }
        String t = takeToken();
        if (blankSeen && t.endsWith(t.trim())) {
            t = t.trim();
            blankSeen = false;
        }
        VCardParameter last = (VCardParameter) property.parameters.lastElement();
        if (ch != ',') {
            if (last.name.equalsIgnoreCase("ENCODING")) {
                if (t.equalsIgnoreCase("QUOTED-PRINTABLE")) {
                    encoding = 2;
                } else if (t.equalsIgnoreCase("BASE64")) {
                    encoding = 1;
                }
            } else if (last.name.equalsIgnoreCase("CHARSET")) {
                charset = t.trim();
            }
        }
        if (!isOneOf(last.name, VALUE_PARAMETERS) && !startsWithIgnoreCase(last.name, "X-")) {
            state = ERROR;
            return;
        }
        if (!skipTypeValues) {
            last.values.addElement(t);
        }
        if (ch == ';') {
            state = PARAMETER_NAME;
            blankSeen = false;
        } else if (ch == ':') {
            state = PROPERTY_VALUE;
            if (charset != null) {
                // the value's characters come from the same bytes in its charset
                charsetReader = new InputStreamReader(in, charset);
            }
        }
    }

    // Every value is free text, TEL's too: numbers from other writers carry
    // dots, slashes, "ext." and escaped commas.
    private void propertyValue() {
        if (ch != CR) {
            token.append(ch);
            return;
        }
        ch = read();
        if (ch != LF) {
            state = ERROR;
            return;
        }
        if (token.length() == 0) {
            return;  // an empty value takes the next line's text
        }
        ch = read();
        if (isBlank(ch)) {
            return;  // folded
        }
        int n = token.length();
        if (encoding == 2 && token.charAt(n - 1) == '=') {
            token.setLength(n - 1);  // quoted-printable soft line break
            pushback = true;
            return;
        }
        if (!isKnownProperty(property.name)) {
            state = ERROR;
            return;
        }
        property.raw = takeToken();
        property.value = property.raw.trim();
        if (property.name.equalsIgnoreCase("VERSION")) {
            version = property.value;
        }
        if (current != null) {
            current.properties.addElement(property);
        }
        state = PROPERTY_NAME;
        property = null;
        charsetReader = null;
        charset = null;
        encoding = 0;
        pushback = true;
    }

    private void skipLine() {
        if (ch != CR) {
            token.setLength(0);
            return;
        }
        ch = read();
        if (ch == LF) {
            ch = read();
            if (!isBlank(ch)) {
                state = PROPERTY_NAME;
                pushback = true;
            }
        }
    }

    // ---------------------------------------------------------------- lists

    // The list items of the type are made in: the target when it is of that
    // kind, else the default list opened read-only once per call; null
    // gives no item.
    PIMListImpl listFor(int type) {
        if (target != null) {
            return target.type == type ? target : null;
        }
        try {
            PIMImpl pim = (PIMImpl) PIM.getInstance();
            if (type == PIM.CONTACT_LIST) {
                if (contactList == null) {
                    contactList = (PIMListImpl) pim.openListInternal(type, PIM.READ_ONLY);
                }
                return contactList;
            }
            if (type == PIM.EVENT_LIST) {
                if (eventList == null) {
                    eventList = (PIMListImpl) pim.openListInternal(type, PIM.READ_ONLY);
                }
                return eventList;
            }
            if (toDoList == null) {
                toDoList = (PIMListImpl) pim.openListInternal(type, PIM.READ_ONLY);
            }
            return toDoList;
        } catch (PIMException e) {
            return null;
        }
    }

    private static void closeList(PIMListImpl list) {
        if (list != null) {
            try {
                list.close();
            } catch (PIMException e) {
                // already closed
            }
        }
    }
}
