import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.util.Enumeration;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

import com.vylo.io.NativeFile;
import com.vylo.pim.VCalendarWriter;

// The vCard and vCalendar reader through fromSerialFormat: the texts other
// programs write (tests/fixtures/pim-reading), the value decodings, rules,
// hostile input, and items written by toSerialFormat read back.
public class PimReading implements Runnable {
    static final PIM pim = PIM.getInstance();
    static ContactList contacts;
    static EventList events;
    static ToDoList todos;

    public void run() {
        try {
            contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
            events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
            todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_ONLY);
            fixtures();
            decodings();
            rules();
            hostile();
            roundTrips();
        } catch (Throwable e) {
            System.out.println("unexpected: " + outcome(e));
        }
    }

    // ---------------------------------------------------------------- printing

    static String outcome(Throwable e) {
        String s = e.getClass().getName();
        s = s.substring(s.lastIndexOf('.') + 1) + ": " + e.getMessage();
        if (e instanceof PIMException) {
            s += " (reason " + ((PIMException) e).getReason() + ")";
        }
        return s;
    }

    static PIMList listOf(PIMItem item) {
        return item instanceof Contact ? (PIMList) contacts : item instanceof Event ? (PIMList) events : todos;
    }

    // Control characters and non-ASCII shown as \\uXXXX, so the expected text stays ASCII.
    static String shown(String s) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c < 0x20 || c > 0x7E) {
                String hex = Integer.toHexString(c);
                b.append("\\u").append("0000".substring(hex.length())).append(hex);
            } else {
                b.append(c);
            }
        }
        return b.toString();
    }

    // The text has no way to tell an absent element from an empty one.
    static boolean emptyElements;

    static String value(PIMItem item, int field, int i, int type) {
        switch (type) {
        case PIMItem.BINARY: return "<" + item.getBinary(field, i).length + " bytes>";
        case PIMItem.BOOLEAN: return String.valueOf(item.getBoolean(field, i));
        case PIMItem.DATE: return VCalendarWriter.formatDateTime(item.getDate(field, i));
        case PIMItem.INT: return String.valueOf(item.getInt(field, i));
        case PIMItem.STRING: return "\"" + shown(item.getString(field, i)) + "\"";
        default:
            String[] a = item.getStringArray(field, i);
            StringBuffer b = new StringBuffer("[");
            for (int k = 0; k < a.length; k++) {
                b.append(k == 0 ? "" : "|").append(a[k] == null ? (emptyElements ? "" : "-") : shown(a[k]));
            }
            return b.append("]").toString();
        }
    }

    // Every field as id=value, attributes after "/" when there are any.
    static String fields(PIMItem item) {
        PIMList list = listOf(item);
        int[] ids = item.getFields();
        StringBuffer b = new StringBuffer();
        for (int f = 0; f < ids.length; f++) {
            int type = list.getFieldDataType(ids[f]);
            for (int i = 0; i < item.countValues(ids[f]); i++) {
                b.append(b.length() == 0 ? "" : " ").append(ids[f]).append('=').append(value(item, ids[f], i, type));
                int attributes = item.getAttributes(ids[f], i);
                if (attributes != 0) {
                    b.append('/').append(attributes);
                }
            }
        }
        if (item instanceof Event && ((Event) item).getRepeat() != null) {
            b.append(" rule=").append(rule(((Event) item).getRepeat()));
        }
        return b.toString();
    }

    static String rule(RepeatRule r) {
        int[] ids = r.getFields();
        StringBuffer b = new StringBuffer("{");
        for (int i = 0; i < ids.length; i++) {
            b.append(i == 0 ? "" : " ").append(ids[i]).append(':');
            b.append(ids[i] == RepeatRule.END ? VCalendarWriter.formatDateTime(r.getDate(ids[i]))
                : "0x" + Integer.toHexString(r.getInt(ids[i])));
        }
        for (Enumeration e = r.getExceptDates(); e.hasMoreElements();) {
            b.append(" except ").append(VCalendarWriter.formatDateTime(((java.util.Date) e.nextElement()).getTime()));
        }
        return b.append("}").toString();
    }

    static String kind(PIMItem item) {
        return item instanceof Contact ? "contact" : item instanceof Event ? "event" : "to-do";
    }

    // Every object of the stream, one call each, until the stream ends.
    static void readAll(String label, InputStream in) {
        for (int n = 0; n < 10; n++) {
            try {
                PIMItem[] items = pim.fromSerialFormat(in, "UTF-8");
                for (int i = 0; i < items.length; i++) {
                    System.out.println(label + " " + kind(items[i]) + ": " + fields(items[i]));
                }
                if (items.length == 0) {
                    System.out.println(label + ": no items");
                }
            } catch (Throwable e) {
                if (n == 0 || !(e instanceof PIMException)) {
                    System.out.println(label + ": " + outcome(e));
                }
                return;  // after the last object the reader meets the end
            }
        }
    }

    static void read(String label, String text) {
        try {
            readAll(label, new ByteArrayInputStream(text.getBytes("UTF-8")));
        } catch (Exception e) {
            System.out.println(label + ": " + outcome(e));
        }
    }

    // ---------------------------------------------------------------- cases

    static void fixtures() throws Exception {
        String[] files = {"vobject-cards.vcf", "gammu-cards.vcf", "gammu-calendar.vcs", "vobject-dotted-tel.vcf",
            "gammu-dotted-tel.vcf", "gammu-cards-lf.vcf", "vobject-numbers.vcf", "gammu-numbers.vcf"};
        for (int i = 0; i < files.length; i++) {
            readAll(files[i], NativeFile.open("/pim-reading/" + files[i], 1).getInputStream());
        }
    }

    static final String CARD = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    static final String CALENDAR = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
    static final String CALENDAR_END = "END:VEVENT\r\nEND:VCALENDAR\r\n";

    static void decodings() {
        String[][] cases = {
            {"store description, no charset", CALENDAR + "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9\r\n"
                + CALENDAR_END},
            {"bytes invalid in UTF-8 stay ISO-8859-1", CALENDAR
                + "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Caf=E9\r\n" + CALENDAR_END},
            {"CHARSET=ISO-8859-1", CARD + "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=E9\r\nEND:VCARD\r\n"},
            {"lower-case hex, a pair that is not hex", CARD
                + "NOTE;ENCODING=QUOTED-PRINTABLE:caf=c3=a9 =zz =3d=\r\nnext\r\nEND:VCARD\r\n"},
            {"3.0 escapes, escaped separators", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith\\;Jones;Ann\\, B;;;\r\n"
                + "NICKNAME:Bob\\,by,Bo\r\nNOTE:a\\nb\\Nc\\\\d\\;e\\,f\\x\r\nEND:VCARD\r\n"},
            {"2.1 escaped separator", CARD + "N:Smith\\;Jones;Ann\\\\;;;\r\nADR;HOME;WORK:;;1\\; Main;Town;;1;X\r\n"
                + "END:VCARD\r\n"},
            {"Base64 text", CARD + "NOTE;ENCODING=BASE64:aGVsbG8=\r\nEND:VCARD\r\n"},
            {"2.1 Base64 begun on the next line", CARD + "NOTE;ENCODING=BASE64:\r\naGVsbG8=\r\n\r\nEND:VCARD\r\n"},
            {"TEL types 2.1, 3.0", CARD + "TEL;HOME;VOICE:1\r\nTEL;TYPE=CELL:2\r\nEND:VCARD\r\n"
                + "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL;TYPE=CELL,PREF:3\r\nEND:VCARD\r\n"},
            {"group prefix read, empty FN dropped", CARD + "item1.TEL:1\r\n more\r\nFN:\r\nN:Doe;J\r\n"
                + "END:VCARD\r\n"},
            {"2.1 CLASS and CATEGORIES", CARD + "FN:x\r\nCLASS:PRIVATE\r\nCATEGORIES:Work,VIP\r\nEND:VCARD\r\n"},
            {"dates", CARD + "BDAY:19700102\r\nREV:20070802T120000Z\r\nEND:VCARD\r\n"},
        };
        for (int i = 0; i < cases.length; i++) {
            read(cases[i][0], cases[i][1]);
        }
    }

    static void rules() {
        String[] rrules = {"W1 MO WE FR #10", "D2 20071231T000000Z", "MP1 1+ SU #0", "MD1 15 #0", "YM1 6 #0",
            "YM1 6 #0 MD1 15 #1", "YM1 6 #0 MP1 2- SA #1", "D1", "X1 #0", "D1 MO #0"};
        for (int i = 0; i < rrules.length; i++) {
            read("RRULE:" + rrules[i], CALENDAR + "DTSTART:20070802T120000Z\r\nRRULE:" + rrules[i] + "\r\n"
                + CALENDAR_END);
        }
        read("DALARM before DTSTART", CALENDAR + "DALARM:20070802T114500Z\r\nDTSTART:20070802T120000Z\r\n"
            + CALENDAR_END);
        read("DALARM at a preceding DTSTART", CALENDAR + "DTSTART:20070802T120000Z\r\nDALARM:20070802T120000Z\r\n"
            + CALENDAR_END);
        read("DALARM at a following DTSTART", CALENDAR + "DALARM:20070802T120000Z\r\nDTSTART:20070802T120000Z\r\n"
            + CALENDAR_END);
        read("to-do", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSTATUS:NEEDS ACTION\r\nPRIORITY:3\r\n"
            + "END:VTODO\r\nBEGIN:VTODO\r\nPRIORITY:high\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    }

    // A stream of n bytes of one value, never held whole.
    static final class LongValue extends InputStream {
        private final byte[] head;
        private final byte[] tail;
        private final int n;
        private int at;

        LongValue(String head, int n, String tail) {
            this.head = head.getBytes();
            this.tail = tail.getBytes();
            this.n = n;
        }

        public int read() {
            int i = at++;
            if (i < head.length) {
                return head[i];
            }
            i -= head.length;
            if (i < n) {
                return 'x';
            }
            i -= n;
            return i < tail.length ? tail[i] : -1;
        }
    }

    static void hostile() {
        StringBuffer nested = new StringBuffer(CARD);
        for (int i = 0; i < 200; i++) {
            nested.append("BEGIN:VCARD\r\n");
        }
        String[][] cases = {
            {"unterminated object", CARD + "FN:x\r\n"},
            {"bad folding", CARD + "F\r\nN:x\r\nEND:VCARD\r\n"},
            {"CR without LF", CARD + "FN:x\rN:y\r\nEND:VCARD\r\n"},
            {"dangling = in quoted-printable", CARD + "FN;ENCODING=QUOTED-PRINTABLE:ab=4\r\nEND:VCARD\r\n"},
            {"Base64 of the wrong length", CARD + "FN;ENCODING=BASE64:abc\r\nEND:VCARD\r\n"},
            {"Base64 with a character outside it", CARD + "NOTE;ENCODING=BASE64:ab*d\r\nEND:VCARD\r\n"},
            {"Base64 in an event", CALENDAR + "SUMMARY;ENCODING=BASE64:abc\r\n" + CALENDAR_END},
            {"unknown CHARSET", CARD + "FN;CHARSET=X-NONE:x\r\nEND:VCARD\r\n"},
            {"200 nested BEGIN lines", nested.toString()},
            {"NUL bytes", CARD + "F\u0000N:x\r\nEND:VCARD\r\n"},
            {"END at the wrong depth", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
            {"VERSION 1.00", "BEGIN:VCALENDAR\r\nVERSION:1.00\r\n" + CALENDAR.substring(30) + CALENDAR_END},
            {"outer VEVENT", "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n"},
            {"lone LF before BEGIN", "\nBEGIN:VCARD\r\nVERSION:2.1\r\nEND:VCARD\r\n"},
        };
        for (int i = 0; i < cases.length; i++) {
            read(cases[i][0], cases[i][1]);
        }
        try {
            PIMItem[] items = pim.fromSerialFormat(new LongValue(CARD + "NOTE:", 1 << 20, "\r\nEND:VCARD\r\n"), null);
            System.out.println("1 MB value: a NOTE of " + items[0].getString(Contact.NOTE, 0).length() + " characters");
        } catch (Throwable e) {
            System.out.println("1 MB value: " + outcome(e));
        }
    }

    // ---------------------------------------------------------------- round trips

    static final String HOSTILE = " Caf\u00e9; a,b \\ c=3D\nnext: \u20ac ";

    static PIMItem[] written(PIMItem item, String format) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        pim.toSerialFormat(item, out, "UTF-8", format);
        return pim.fromSerialFormat(new ByteArrayInputStream(out.toByteArray()), "UTF-8");
    }

    static void roundTrip(PIMItem item, String format) {
        try {
            PIMItem[] back = written(item, format);
            emptyElements = true;
            String before = fields(item);
            String after = back.length == 1 ? fields(back[0]) : back.length + " items";
            emptyElements = false;
            System.out.println(kind(item) + " " + format + ": " + (before.equals(after) ? "equal" : before + "\n  became "
                + after));
        } catch (Exception e) {
            System.out.println(kind(item) + " " + format + ": " + outcome(e));
        }
    }

    // Only fields the store's lists hold are set.
    static boolean held(PIMItem item, int field) {
        return item.getPIMList().isSupportedField(field);
    }

    static void addString(PIMItem item, int field, int attributes, String value) {
        if (held(item, field)) {
            item.addString(field, attributes, value);
        }
    }

    static void addStringArray(PIMItem item, int field, int attributes, String[] value) {
        if (held(item, field)) {
            item.addStringArray(field, attributes, value);
        }
    }

    static void addInt(PIMItem item, int field, int attributes, int value) {
        if (held(item, field)) {
            item.addInt(field, attributes, value);
        }
    }

    static void addDate(PIMItem item, int field, int attributes, long value) {
        if (held(item, field)) {
            item.addDate(field, attributes, value);
        }
    }

    static void addBoolean(PIMItem item, int field, int attributes, boolean value) {
        if (held(item, field)) {
            item.addBoolean(field, attributes, value);
        }
    }

    static void roundTrips() throws Exception {
        ContactList writable = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        Contact c = writable.createContact();
        addString(c, Contact.FORMATTED_NAME, 0, HOSTILE);
        addString(c, Contact.NOTE, 0, HOSTILE);
        addStringArray(c, Contact.NAME, 0, new String[] {"Smith;Jones", "A\\;B", "", "Dr.", "x,y"});
        addStringArray(c, Contact.ADDR, Contact.ATTR_HOME, new String[] {null, null, "1; Main", "Town", null, "1", "X"});
        addString(c, Contact.TEL, Contact.ATTR_MOBILE, "+1 (555) 010-0000");
        addString(c, Contact.TEL, Contact.ATTR_HOME, "555.123.4567");
        addString(c, Contact.TEL, Contact.ATTR_WORK, "+44 20 7946 0958 ext. 12");
        addString(c, Contact.TEL, Contact.ATTR_FAX, "030/1234567,,22");
        addString(c, Contact.EMAIL, Contact.ATTR_WORK, "a@example.com");
        addString(c, Contact.ORG, 0, "Acme, Inc.");
        addInt(c, Contact.CLASS, 0, Contact.CLASS_PRIVATE);
        addDate(c, Contact.BIRTHDAY, 0, 1186056000000L);
        roundTrip(c, "VCARD/2.1");
        roundTrip(c, "VCARD/3.0");
        // blanks alone, and a CR LF with blanks around it
        c.setString(Contact.FORMATTED_NAME, 0, 0, "   ");
        c.setString(Contact.NOTE, 0, 0, " a \r\n b ");
        roundTrip(c, "VCARD/2.1");
        roundTrip(c, "VCARD/3.0");

        EventList writableEvents = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        Event e = writableEvents.createEvent();
        addString(e, Event.SUMMARY, 0, HOSTILE);
        addString(e, Event.NOTE, 0, HOSTILE);
        addString(e, Event.LOCATION, 0, "Room; 4");
        addDate(e, Event.START, 0, 1186056000000L);
        addDate(e, Event.END, 0, 1186059600000L);
        addInt(e, Event.ALARM, 0, 900);
        addInt(e, Event.CLASS, 0, Event.CLASS_CONFIDENTIAL);
        int[][] rules = {
            {RepeatRule.YEARLY, RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE, RepeatRule.DAY_IN_MONTH, 15},
            {RepeatRule.WEEKLY, RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY, RepeatRule.COUNT, 10},
            {RepeatRule.DAILY, RepeatRule.INTERVAL, 2, RepeatRule.COUNT, 5},
        };
        for (int i = 0; i < rules.length; i++) {
            RepeatRule r = new RepeatRule();
            r.setInt(RepeatRule.FREQUENCY, rules[i][0]);
            r.setInt(RepeatRule.INTERVAL, 1);
            r.setInt(rules[i][1], rules[i][2]);
            r.setInt(rules[i][3], rules[i][4]);
            // a cancelled occurrence stays cancelled
            r.addExceptDate(1186056000000L + 7 * 86400000L);
            e.setRepeat(r);
            roundTrip(e, "VCALENDAR/1.0");
        }

        ToDoList writableToDos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
        ToDo t = writableToDos.createToDo();
        addString(t, ToDo.SUMMARY, 0, HOSTILE);
        addString(t, ToDo.NOTE, 0, HOSTILE);
        addInt(t, ToDo.PRIORITY, 0, 3);
        addDate(t, ToDo.DUE, 0, 1186056000000L);
        addBoolean(t, ToDo.COMPLETED, 0, true);
        addDate(t, ToDo.COMPLETION_DATE, 0, 1186059600000L);
        addInt(t, ToDo.CLASS, 0, ToDo.CLASS_PUBLIC);
        roundTrip(t, "VCALENDAR/1.0");
    }
}
