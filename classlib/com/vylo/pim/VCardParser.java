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
// is read one object per call. Lines end in CR LF or in LF alone.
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

    // The longest value read; the token that holds it never grows past this.
    static final int MAX_VALUE = 1 << 20;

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
    private StringBuffer token = new StringBuffer();
    private String componentType = "";
    private char ch;
    // A character read after a lone CR, to be read next.
    private boolean peeked;
    private char next;
    // The line being read, from 1, the line the token began on and the line
    // the pending property began on.
    private int line = 1;
    private int tokenLine;
    private int propertyLine;
    // Why the object was refused: the line and the property, for the caller's message.
    String failure;
    // The property the builders are mapping, named when memory runs out.
    VCardProperty mapping;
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
        while (ch == LF && !done) {
            ch = read();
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
            try {
                step();
            } catch (OutOfMemoryError e) {
                token = new StringBuffer();
                failure = "Too large: " + where();
                return null;
            }
            if (state == ERROR) {
                return null;
            }
        }
        if (state != DONE) {
            if (state != EXPECT_BEGIN) {
                failure = "Internal error: the text ends at line " + line + " before END";
            }
            return null;
        }
        if (components == null) {
            failure = "Internal error: line " + line + ", no VCARD or VCALENDAR";
            return null;
        }
        try {
            return kind == 0 ? VCardBuilder.assemble(this) : VCalendarBuilder.assemble(this);
        } catch (OutOfMemoryError e) {
            failure = mapping == null ? "Too large" : "Too large: " + where(mapping.line, mapping.name);
            return null;
        }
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

    // The next character, CR LF and a lone LF both read as LF; a CR without
    // LF stays a CR, which only a skipped line takes.
    private char read() {
        char c;
        if (peeked) {
            peeked = false;
            c = next;
        } else {
            c = readChar();
        }
        if (c == CR && !done) {
            next = readChar();
            if (next == LF) {
                c = LF;
            } else {
                peeked = !done;
            }
        }
        if (c == LF) {
            line++;
        }
        return c;
    }

    // The next character of the stream, or 0 with done set at the end or on
    // a read error.
    private char readChar() {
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
        default: fail(); break;
        }
    }

    // A grammar error: the message names the line and the property or name being read.
    private void fail() {
        state = ERROR;
        failure = "Internal error: " + where();
    }

    private String where() {
        if (property != null) {
            return where(propertyLine, property.name);
        }
        return token.length() > 0 ? where(tokenLine, token.toString().trim()) : where(line, "");
    }

    static String where(int line, String what) {
        if (what.length() > 24) {
            what = what.substring(0, 24) + "...";
        }
        return what.length() == 0 ? "line " + line : "line " + line + ", " + what;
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

    // A character of the token, which holds at most MAX_VALUE. The token
    // grows here, by half, not in StringBuffer: short of memory for its
    // doubling, a StringBuffer grows one character at a time, copying the
    // whole text for each, so a long value would take for ever to refuse.
    private void add(char c) {
        int n = token.length();
        if (n == 0) {
            tokenLine = line;
        }
        if (n == token.capacity()) {
            if (n >= MAX_VALUE) {
                state = ERROR;
                failure = "Too large: " + where();
                return;
            }
            StringBuffer bigger = new StringBuffer(Math.min(MAX_VALUE, n + n / 2 + 16));
            bigger.append(token.toString());
            token = bigger;
        }
        token.append(c);
    }

    // A character of a name or parameter. A blank line is ignored;
    // otherwise the line must be folded.
    private void append() {
        if (ch != LF) {
            add(ch);
            return;
        }
        if (token.length() == 0) {
            return;
        }
        ch = read();
        if (!isBlank(ch)) {
            fail();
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

    // The token's text. A long one is copied to its length, so that the
    // value holds no spare room, and leaves a fresh buffer behind: emptying
    // a buffer whose text is shared copies all of its capacity.
    private String takeToken() {
        String t = token.toString();
        if (token.capacity() <= 256) {
            token.setLength(0);
            return t;
        }
        token = new StringBuffer();
        return new StringBuffer(t.length()).append(t).toString();
    }

    // ---------------------------------------------------------------- states

    private void expectBegin() {
        if (ch == ':') {
            String t = takeToken();
            if (t.trim().equalsIgnoreCase("BEGIN") && startsWithIgnoreCase(t, "BEGIN")) {
                depth++;
                state = COMPONENT_NAME;
            } else {
                fail();
            }
        } else if (ch == '-' || ch == '.' || isLetter(ch) || isDigit(ch) || isBlank(ch)) {
            append();
        } else {
            fail();
        }
    }

    private void componentName() {
        if (ch == LF) {
            component(takeToken().trim());
        } else if ("ACDELNORTVacdelnortv".indexOf(ch) >= 0 || isBlank(ch)) {
            add(ch);
        } else {
            fail();
        }
    }

    private void beginOuter(String type, int objectKind) {
        components = new Vector(10);
        current = new VCardComponent();
        componentType = type;
        kind = objectKind;
        state = FIRST_PROPERTY_NAME;
    }

    // A BEGIN or END at a place it cannot be; its line has just ended.
    private void misplaced(String name) {
        state = ERROR;
        failure = "Internal error: " + where(line - 1, name);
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
                misplaced(name);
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
                misplaced(name);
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

    // A group prefix ("item1." of item1.TEL, as address books label their
    // numbers) is read and left out of the name.
    private static String withoutGroup(String raw) {
        int dot = raw.indexOf('.');
        return dot > 0 ? raw.substring(dot + 1) : raw;
    }

    private void propertyName(boolean first) {
        if (ch != ':' && ch != ';') {
            if (ch == '-' || ch == '.' || isLetter(ch) || isDigit(ch) || isBlank(ch) || ch == LF) {
                append();
            } else {
                fail();
            }
            return;
        }
        String raw = token.toString();
        String name = raw.trim();
        if (ch == ':' && name.equalsIgnoreCase("END") && startsWithIgnoreCase(raw, "END")) {
            depth--;
            if (first ? depth > 1 || depth < 0 : depth == 0 && property != null) {
                fail();
                return;
            }
            property = null;
            token.setLength(0);
            state = COMPONENT_NAME;
            return;
        }
        if (ch == ':' && name.equalsIgnoreCase("BEGIN") && endsWithIgnoreCase(raw, "BEGIN")) {
            if (++depth == 1) {
                fail();
                return;
            }
            property = null;
            token.setLength(0);
            state = COMPONENT_NAME;
            return;
        }
        if (ch == ';' && (first ? name : raw).equalsIgnoreCase("END")) {
            fail();
            return;
        }
        token.setLength(0);
        String bare = withoutGroup(raw);
        if (isKnownProperty(bare) && (!first || depth == 1 || depth == 2)) {
            if (property == null) {
                property = new VCardProperty();
                propertyLine = tokenLine;
            }
            property.name = bare;
            if (ch == ':') {
                state = PROPERTY_VALUE;
            } else {
                state = PARAMETER_NAME;
                blankSeen = false;
            }
        } else {
            // unknown names are skipped with their continuation lines
            property = null;
            state = SKIP_LINE;
        }
    }

    // Whether a parameter name may be given a value with "=" on this
    // property; sets skipTypeValues as the last matching rule says. The
    // parameters of every value (VALUE=date on BDAY, VALUE=uri on TEL,
    // TYPE=pref on a labelled URL) go with any property.
    private boolean acceptParameter(String propertyName, String name) {
        boolean accepted = false;
        boolean skip = false;
        if (isOneOf(name, VALUE_PARAMETERS) || startsWithIgnoreCase(name, "X-")) {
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
                fail();
                return;
            }
            property.parameters.addElement(new VCardParameter(raw.trim()));
            state = PARAMETER_VALUE;
            blankSeen = true;
        } else if (ch == ';' || ch == ':') {
            if (blankSeen) {
                fail();
                return;
            }
            // a bare value: the collected token is a TYPE value
            property.parameters.addElement(new VCardParameter("TYPE"));
            state = PARAMETER_VALUE;
            pushback = true;
        } else if (ch == '-' || ch == LF || isLetter(ch) || isDigit(ch)) {
            append();
        } else {
            fail();
        }
    }

    private void parameterValue() throws UnsupportedEncodingException {
        if (ch != ',' && ch != ';' && ch != ':') {
            if (ch == LF || isBlank(ch) || isParameterValueChar(ch)) {
                append();
            } else {
                fail();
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
            fail();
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
                // the value's bytes, one char each, read in its charset at its end
                charsetReader = new InputStreamReader(in, "ISO-8859-1");
            }
        }
    }

    // Every value is free text, TEL's too: numbers from other writers carry
    // dots, slashes, "ext." and escaped commas.
    private void propertyValue() {
        if (ch != LF) {
            if (ch == CR) {
                fail();  // a CR without LF
            } else {
                add(ch);
            }
            return;
        }
        if (token.length() == 0 && encoding == 1) {
            return;  // 2.1 Base64 may begin on the next line
        }
        ch = read();
        if (isBlank(ch)) {
            return;  // folded
        }
        int n = token.length();
        if (encoding == 2 && n > 0 && token.charAt(n - 1) == '=') {
            token.setLength(n - 1);  // quoted-printable soft line break
            pushback = true;
            return;
        }
        if (!isKnownProperty(property.name)) {
            fail();
            return;
        }
        property.raw = takeToken();
        if (charset != null && encoding == 0) {
            property.raw = VCardText.inCharset(property.raw, charset);
        }
        property.line = propertyLine;
        // a value its charset cannot give is dropped, its property with it
        if (property.raw != null) {
            property.value = property.raw.trim();
            if (property.name.equalsIgnoreCase("VERSION")) {
                version = property.value;
            }
            if (current != null) {
                current.properties.addElement(property);
            }
        }
        state = PROPERTY_NAME;
        property = null;
        charsetReader = null;
        charset = null;
        encoding = 0;
        pushback = true;
    }

    private void skipLine() {
        if (ch != LF) {
            token.setLength(0);
            return;
        }
        ch = read();
        if (!isBlank(ch)) {
            state = PROPERTY_NAME;
            pushback = true;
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
