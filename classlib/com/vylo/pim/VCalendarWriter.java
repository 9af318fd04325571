package com.vylo.pim;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;
import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.TimeZone;

import javax.microedition.pim.Event;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

// One event or to-do item as a vCalendar 1.0 object, an event's repeat rule
// as RRULE and EXDATE lines; also the UTC date-time text the vCard writer
// shares.
public final class VCalendarWriter {
    public static final String[] FORMATS = {"VCALENDAR/1.0"};

    private static final int[] DAY_BITS = {RepeatRule.SUNDAY, RepeatRule.MONDAY, RepeatRule.TUESDAY,
        RepeatRule.WEDNESDAY, RepeatRule.THURSDAY, RepeatRule.FRIDAY, RepeatRule.SATURDAY};
    private static final String[] DAY_TOKENS = {"SU ", "MO ", "TU ", "WE ", "TH ", "FR ", "SA "};
    private static final String[] WEEK_TOKENS = {"1+ ", "2+ ", "3+ ", "4+ ", "5+ ", "1- ", "2- ", "3- ", "4- ", "5- "};

    private final OutputStreamWriter out;
    private final String encoding;

    public VCalendarWriter(OutputStream os, String encoding) throws UnsupportedEncodingException {
        out = new OutputStreamWriter(os, encoding);
        this.encoding = encoding;
    }

    // ---------------------------------------------------------------- date-time

    private static String two(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    // yyyyMMddTHHmmssZ in UTC, the year unpadded.
    public static String formatDateTime(long millis) {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("GMT"));
        c.setTime(new Date(millis));
        return c.get(Calendar.YEAR) + two(c.get(Calendar.MONTH) + 1) + two(c.get(Calendar.DAY_OF_MONTH)) + "T"
            + two(c.get(Calendar.HOUR_OF_DAY)) + two(c.get(Calendar.MINUTE)) + two(c.get(Calendar.SECOND)) + "Z";
    }

    // ---------------------------------------------------------------- frame

    public void beginCalendar() throws IOException {
        out.write("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n");
    }

    public void beginEvent() throws IOException {
        out.write("BEGIN:VEVENT\r\n");
    }

    public void beginToDo() throws IOException {
        out.write("BEGIN:VTODO\r\n");
    }

    public void endEvent() throws IOException {
        out.write("END:VEVENT\r\n");
    }

    public void endToDo() throws IOException {
        out.write("END:VTODO\r\n");
    }

    public void endCalendar() throws IOException {
        out.write("END:VCALENDAR\r\n");
    }

    private void line(String name, String value) throws IOException {
        SerialText.writeLine(out, name, value, false, encoding);
    }

    public void writeCategories(String[] categories) throws IOException {
        StringBuffer value = new StringBuffer();
        for (int i = 0; i < categories.length; i++) {
            value.append(i == 0 ? "" : ";").append(SerialText.escapeSemicolons(categories[i]));
        }
        line("CATEGORIES", value.toString());
    }

    // ---------------------------------------------------------------- fields

    public void writeEventField(int field, PIMItem item) throws IOException {
        int n = item.countValues(field);
        for (int i = 0; i < n; i++) {
            switch (field) {
            case Event.ALARM:
                if (i < item.countValues(Event.START)) {
                    long alarm = item.getDate(Event.START, i) - item.getInt(field, i) * 1000L;
                    line("DALARM", formatDateTime(alarm));
                }
                break;
            case Event.CLASS: writeClass(item.getInt(field, i)); break;
            case Event.END: line("DTEND", formatDateTime(item.getDate(field, i))); break;
            case Event.LOCATION: line("LOCATION", item.getString(field, i)); break;
            case Event.NOTE: line("DESCRIPTION", item.getString(field, i)); break;
            case Event.REVISION: line("LAST-MODIFIED", formatDateTime(item.getDate(field, i))); break;
            case Event.START: line("DTSTART", formatDateTime(item.getDate(field, i))); break;
            case Event.SUMMARY: line("SUMMARY", item.getString(field, i)); break;
            case Event.UID: line("UID", item.getString(field, i)); break;
            default: break;
            }
        }
    }

    public void writeToDoField(int field, PIMItem item) throws IOException {
        int n = item.countValues(field);
        for (int i = 0; i < n; i++) {
            switch (field) {
            case ToDo.CLASS: writeClass(item.getInt(field, i)); break;
            case ToDo.COMPLETED: line("STATUS", item.getBoolean(field, i) ? "COMPLETED" : "NEEDS ACTION"); break;
            case ToDo.COMPLETION_DATE: line("COMPLETED", formatDateTime(item.getDate(field, i))); break;
            case ToDo.DUE: line("DUE", formatDateTime(item.getDate(field, i))); break;
            case ToDo.NOTE: line("DESCRIPTION", item.getString(field, i)); break;
            case ToDo.PRIORITY: line("PRIORITY", String.valueOf(item.getInt(field, i))); break;
            case ToDo.REVISION: line("LAST-MODIFIED", formatDateTime(item.getDate(field, i))); break;
            case ToDo.SUMMARY: line("SUMMARY", item.getString(field, i)); break;
            case ToDo.UID: line("UID", item.getString(field, i)); break;
            default: break;
            }
        }
    }

    private void writeClass(int value) throws IOException {
        String name = VCardWriter.className(value);
        if (name != null) {
            line("CLASS", name);
        }
    }

    // ---------------------------------------------------------------- repeat rule

    public void writeRepeat(RepeatRule rule) throws IOException {
        String text = ruleText(rule);
        if (text.length() == 0) {
            return;
        }
        out.write("RRULE:" + text + "\r\n");
        Enumeration dates = rule.getExceptDates();
        if (dates.hasMoreElements()) {
            StringBuffer b = new StringBuffer("EXDATE:");
            for (boolean first = true; dates.hasMoreElements(); first = false) {
                b.append(first ? "" : ";").append(formatDateTime(((Date) dates.nextElement()).getTime()));
            }
            out.write(b.append("\r\n").toString());
        }
    }

    private static boolean has(int[] fields, int field) {
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == field) {
                return true;
            }
        }
        return false;
    }

    private static int intOf(RepeatRule rule, int[] fields, int field, int absent) {
        return has(fields, field) ? rule.getInt(field) : absent;
    }

    static String dayTokens(int mask) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < DAY_BITS.length; i++) {
            if ((mask & DAY_BITS[i]) != 0) {
                b.append(DAY_TOKENS[i]);
            }
        }
        return b.toString();
    }

    // A week value naming exactly one week; a combination has no token.
    static String weekToken(int week) {
        for (int bit = 0; bit < WEEK_TOKENS.length; bit++) {
            if (week == 1 << bit) {
                return WEEK_TOKENS[bit];
            }
        }
        return "";
    }

    static String monthTokens(int mask) {
        StringBuffer b = new StringBuffer();
        for (int m = 1; m <= 12; m++) {
            if ((mask & (RepeatRule.JANUARY << (m - 1))) != 0) {
                b.append(m).append(' ');
            }
        }
        return b.toString();
    }

    // The vCalendar 1.0 rule text, empty for a rule it cannot express.
    static String ruleText(RepeatRule rule) {
        int[] fields = rule.getFields();
        if (!has(fields, RepeatRule.FREQUENCY)) {
            return "";
        }
        int frequency = rule.getInt(RepeatRule.FREQUENCY);
        int count = intOf(rule, fields, RepeatRule.COUNT, 0);
        int interval = intOf(rule, fields, RepeatRule.INTERVAL, 1);
        long end = has(fields, RepeatRule.END) ? rule.getDate(RepeatRule.END) : 0;
        int monthInYear = intOf(rule, fields, RepeatRule.MONTH_IN_YEAR, 0);
        int weekInMonth = intOf(rule, fields, RepeatRule.WEEK_IN_MONTH, 0);
        int dayInMonth = intOf(rule, fields, RepeatRule.DAY_IN_MONTH, 0);
        int dayInYear = intOf(rule, fields, RepeatRule.DAY_IN_YEAR, 0);
        int dayInWeek = intOf(rule, fields, RepeatRule.DAY_IN_WEEK, 0);
        String duration = count != 0 || end == 0 ? "#" + count : formatDateTime(end);
        boolean weekAndDay = weekInMonth != 0 && dayInWeek != 0;
        switch (frequency) {
        case RepeatRule.DAILY:
            return "D" + interval + " " + duration;
        case RepeatRule.WEEKLY:
            return "W" + interval + " " + dayTokens(dayInWeek) + duration;
        case RepeatRule.MONTHLY:
            if (weekAndDay) {
                return "MP" + interval + " " + weekToken(weekInMonth) + dayTokens(dayInWeek) + duration;
            }
            return dayInMonth != 0 ? "MD" + interval + " " + dayInMonth + " " + duration : "";
        default:
            String yearly;
            if (monthInYear != 0) {
                yearly = "YM" + interval + " " + monthTokens(monthInYear) + duration;
            } else if (dayInYear != 0) {
                yearly = "YD" + interval + " " + dayInYear + " " + duration;
            } else {
                return "";
            }
            if (weekAndDay) {
                return yearly + " MP1 " + weekToken(weekInMonth) + dayTokens(dayInWeek) + "#1";
            }
            return dayInMonth != 0 ? yearly + " MD1 " + dayInMonth + " #1" : yearly;
        }
    }
}
