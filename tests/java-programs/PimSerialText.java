import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Vector;

import javax.microedition.pim.Contact;
import javax.microedition.pim.Event;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

import com.vylo.pim.VCalendarWriter;
import com.vylo.pim.VCardWriter;

// The vCard and vCalendar writers on their own, over items of any field:
// property names and parameters, the date-time form, rule texts, and values
// that would break a card unless they are protected.
public class PimSerialText implements Runnable {
    // 2007-08-02 12:00 UTC.
    static final long NOON = 1186056000000L;

    // An item holding whatever values it is given, as the writers read items
    // (PimExports writes its fields the store lacks with it too).
    static final class Values implements Contact, Event, ToDo {
        private final Vector fields = new Vector();
        private final Vector values = new Vector();
        private final Vector attributes = new Vector();

        Values add(int field, int attribute, Object value) {
            fields.addElement(new Integer(field));
            attributes.addElement(new Integer(attribute));
            values.addElement(value);
            return this;
        }

        private int position(int field, int index) {
            for (int i = 0; i < fields.size(); i++) {
                if (((Integer) fields.elementAt(i)).intValue() == field && index-- == 0) {
                    return i;
                }
            }
            throw new IndexOutOfBoundsException();
        }

        private Object value(int field, int index) {
            return values.elementAt(position(field, index));
        }

        public int[] getFields() {
            Vector distinct = new Vector();
            for (int i = 0; i < fields.size(); i++) {
                if (!distinct.contains(fields.elementAt(i))) {
                    distinct.addElement(fields.elementAt(i));
                }
            }
            int[] ids = new int[distinct.size()];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = ((Integer) distinct.elementAt(i)).intValue();
            }
            return ids;
        }

        public int countValues(int field) {
            int n = 0;
            for (int i = 0; i < fields.size(); i++) {
                if (((Integer) fields.elementAt(i)).intValue() == field) {
                    n++;
                }
            }
            return n;
        }

        public int getAttributes(int field, int index) {
            return ((Integer) attributes.elementAt(position(field, index))).intValue();
        }

        public byte[] getBinary(int field, int index) { return (byte[]) value(field, index); }
        public long getDate(int field, int index) { return ((Long) value(field, index)).longValue(); }
        public int getInt(int field, int index) { return ((Integer) value(field, index)).intValue(); }
        public String getString(int field, int index) { return (String) value(field, index); }
        public boolean getBoolean(int field, int index) { return ((Boolean) value(field, index)).booleanValue(); }
        public String[] getStringArray(int field, int index) { return (String[]) value(field, index); }

        public PIMList getPIMList() { return null; }
        public void commit() { }
        public boolean isModified() { return true; }
        public void addBinary(int f, int a, byte[] v, int o, int l) { }
        public void setBinary(int f, int i, int a, byte[] v, int o, int l) { }
        public void addDate(int f, int a, long v) { }
        public void setDate(int f, int i, int a, long v) { }
        public void addInt(int f, int a, int v) { }
        public void setInt(int f, int i, int a, int v) { }
        public void addString(int f, int a, String v) { }
        public void setString(int f, int i, int a, String v) { }
        public void addBoolean(int f, int a, boolean v) { }
        public void setBoolean(int f, int i, int a, boolean v) { }
        public void addStringArray(int f, int a, String[] v) { }
        public void setStringArray(int f, int i, int a, String[] v) { }
        public void removeValue(int f, int i) { }
        public void addToCategory(String c) { }
        public void removeFromCategory(String c) { }
        public String[] getCategories() { return new String[0]; }
        public int maxCategories() { return 0; }
        public int getPreferredIndex(int f) { return -1; }
        public RepeatRule getRepeat() { return null; }
        public void setRepeat(RepeatRule r) { }
    }

    // A rule with a week in the month, which the store's lists refuse: the
    // writer reads rules only through getFields and getInt.
    static final class WeekRule extends RepeatRule {
        private final int week;

        WeekRule(int week, int day) {
            this.week = week;
            setInt(FREQUENCY, MONTHLY);
            setInt(DAY_IN_WEEK, day);
        }

        public int[] getFields() {
            int[] own = super.getFields();
            int[] fields = new int[own.length + 1];
            System.arraycopy(own, 0, fields, 0, own.length);
            fields[own.length] = WEEK_IN_MONTH;
            return fields;
        }

        public int getInt(int field) {
            return field == WEEK_IN_MONTH ? week : super.getInt(field);
        }
    }

    public void run() {
        try {
            cards();
            calendars();
        } catch (Exception e) {
            System.out.println("unexpected: " + e);
        }
    }

    // The text with its line ends shown, one line per property line.
    static void print(String label, ByteArrayOutputStream bytes) throws IOException {
        System.out.println(label + ":");
        String text = new String(bytes.toByteArray(), "UTF-8");
        int start = 0;
        for (int end = text.indexOf("\r\n"); end >= 0; end = text.indexOf("\r\n", start)) {
            System.out.println("  " + text.substring(start, end));
            start = end + 2;
        }
        if (start < text.length()) {
            System.out.println("  unterminated: " + text.substring(start));
        }
    }

    static void card(String label, String format, Values item, String[] categories) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        VCardWriter w = new VCardWriter(bytes, format, "UTF-8");
        w.begin();
        if (categories != null) {
            w.writeCategories(categories);
        }
        int[] fields = item.getFields();
        for (int i = 0; i < fields.length; i++) {
            w.writeField(fields[i], item);
        }
        w.end();
        print(label + " " + format, bytes);
    }

    static void cards() throws IOException {
        String[] formats = VCardWriter.FORMATS;
        byte[] png = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (int f = 0; f < formats.length; f++) {
            card("no fields", formats[f], new Values(), null);
            Values every = new Values()
                .add(Contact.NAME, 0, new String[] {"Smith", "Alice", null, "Dr", "Jr"})
                .add(Contact.ADDR, Contact.ATTR_HOME | Contact.ATTR_PREFERRED,
                    new String[] {null, null, "1 Main St", "Town", null, "12345", "Land"})
                .add(Contact.TEL, Contact.ATTR_HOME | Contact.ATTR_MOBILE, "555 0100")
                .add(Contact.TEL, Contact.ATTR_PREFERRED | Contact.ATTR_WORK | Contact.ATTR_ASST, "555 0101")
                .add(Contact.EMAIL, Contact.ATTR_WORK, "alice@example.com")
                .add(Contact.CLASS, 0, new Integer(Contact.CLASS_PRIVATE))
                .add(Contact.CLASS, 0, new Integer(7))
                .add(Contact.BIRTHDAY, 0, new Long(NOON))
                .add(Contact.PHOTO_URL, 0, "http://example.com/a.png")
                .add(Contact.PUBLIC_KEY_STRING, 0, "key")
                .add(Contact.UID, 0, "1f")
                .add(0x1000001, 0, "extended");
            card("fields", formats[f], every, new String[] {"A", "B"});
            Values hostile = new Values()
                .add(Contact.NOTE, 0, "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:x")
                .add(Contact.NAME, 0, new String[] {"Smith;Jones", "Ann", null, null, null})
                .add(Contact.TEL, 0, "555.123.4567")
                .add(Contact.FORMATTED_NAME, 0, " Ann, the 2nd\\ ")
                .add(Contact.PHOTO, 0, png)
                .add(Contact.PUBLIC_KEY, 0, "QUJD".getBytes());
            card("hostile values", formats[f], hostile, null);
        }
    }

    static void calendars() throws IOException, PIMException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        VCalendarWriter w = new VCalendarWriter(bytes, "UTF-8");
        w.beginCalendar();
        w.beginEvent();
        w.endEvent();
        w.endCalendar();
        print("an empty event", bytes);

        RepeatRule weekly = new RepeatRule();
        weekly.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
        weekly.setInt(RepeatRule.INTERVAL, 2);
        weekly.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY);
        weekly.setInt(RepeatRule.COUNT, 10);
        weekly.addExceptDate(NOON);
        weekly.addExceptDate(NOON + 86400000L);
        Values event = new Values()
            .add(Event.SUMMARY, 0, "Review\r\nof the year")
            .add(Event.START, 0, new Long(NOON))
            .add(Event.ALARM, 0, new Integer(900))
            .add(Event.END, 0, new Long(NOON + 3600000L))
            .add(Event.CLASS, 0, new Integer(Event.CLASS_CONFIDENTIAL))
            .add(Event.LOCATION, 0, "Room 1");
        bytes.reset();
        w = new VCalendarWriter(bytes, "UTF-8");
        w.beginCalendar();
        w.beginEvent();
        w.writeCategories(new String[] {"A", "B;C"});
        int[] fields = event.getFields();
        for (int i = 0; i < fields.length; i++) {
            w.writeEventField(fields[i], event);
        }
        w.writeRepeat(weekly);
        w.endEvent();
        w.endCalendar();
        print("an event repeating every second week", bytes);

        Values todo = new Values()
            .add(ToDo.SUMMARY, 0, "Task")
            .add(ToDo.COMPLETED, 0, Boolean.FALSE)
            .add(ToDo.PRIORITY, 0, new Integer(3))
            .add(ToDo.DUE, 0, new Long(NOON));
        bytes.reset();
        w = new VCalendarWriter(bytes, "UTF-8");
        w.beginCalendar();
        w.beginToDo();
        fields = todo.getFields();
        for (int i = 0; i < fields.length; i++) {
            w.writeToDoField(fields[i], todo);
        }
        w.endToDo();
        w.endCalendar();
        print("a to-do item", bytes);

        RepeatRule daily = new RepeatRule();
        daily.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        RepeatRule counted = new RepeatRule();
        counted.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        counted.setInt(RepeatRule.COUNT, 4);
        counted.setDate(RepeatRule.END, NOON);
        RepeatRule ending = new RepeatRule();
        ending.setInt(RepeatRule.FREQUENCY, RepeatRule.MONTHLY);
        ending.setInt(RepeatRule.DAY_IN_MONTH, 31);
        ending.setDate(RepeatRule.END, NOON);
        RepeatRule monday = new RepeatRule();
        monday.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
        monday.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY);
        RepeatRule june = new RepeatRule();
        june.setInt(RepeatRule.FREQUENCY, RepeatRule.YEARLY);
        june.setInt(RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE);
        june.setInt(RepeatRule.DAY_IN_MONTH, 15);
        RepeatRule bare = new RepeatRule();
        bare.setInt(RepeatRule.FREQUENCY, RepeatRule.MONTHLY);
        bare.addExceptDate(NOON);
        RepeatRule lastSunday = new WeekRule(RepeatRule.LAST, RepeatRule.SUNDAY);
        lastSunday.setDate(RepeatRule.END, NOON);
        Object[][] rules = {{"daily", daily}, {"daily with a count and an end", counted},
            {"monthly on the 31st until a date", ending}, {"weekly on Monday", monday},
            {"yearly on 15 June", june}, {"monthly without a day", bare},
            {"monthly on the last Sunday until a date", lastSunday},
            {"monthly on the first and third Monday", new WeekRule(RepeatRule.FIRST | RepeatRule.THIRD,
                RepeatRule.MONDAY)}};
        for (int i = 0; i < rules.length; i++) {
            bytes.reset();
            new VCalendarWriter(bytes, "UTF-8").writeRepeat((RepeatRule) rules[i][1]);
            print("rule " + rules[i][0], bytes);
        }
        System.out.println("formatDateTime 0, -1, year 10000: " + VCalendarWriter.formatDateTime(0) + " "
            + VCalendarWriter.formatDateTime(-1) + " " + VCalendarWriter.formatDateTime(253402300800000L));
    }
}
