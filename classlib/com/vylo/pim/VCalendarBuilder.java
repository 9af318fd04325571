package com.vylo.pim;

import java.util.Date;
import java.util.Vector;

import javax.microedition.pim.Event;
import javax.microedition.pim.PIM;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

// The vCalendar side of the reader: the version check of a parsed
// calendar, each VEVENT mapped to an Event (with DALARM as an offset from
// the start and RRULE as a RepeatRule) and each VTODO to a ToDo.
final class VCalendarBuilder {
    private VCalendarBuilder() {
    }

    static Vector assemble(VCardParser p) {
        p.calendarBuild = true;
        Vector components = p.components;
        boolean versionFound = false;
        for (int i = components.size() - 1; i >= 0; i--) {
            VCardComponent c = (VCardComponent) components.elementAt(i);
            if (c.name.length() == 0 && hasVersion10(c)) {
                components.removeElementAt(i);
                versionFound = true;
            }
        }
        if (!versionFound) {
            p.failure = "Internal error: no VERSION 1.0";
            return null;
        }
        Vector items = new Vector(components.size());
        for (int i = 0; i < components.size(); i++) {
            VCardComponent c = (VCardComponent) components.elementAt(i);
            PIMItemImpl item = null;
            if (c.name.equalsIgnoreCase("VEVENT")) {
                item = buildEvent(p, c);
            } else if (c.name.equalsIgnoreCase("VTODO")) {
                item = buildToDo(p, c);
            }
            if (item != null) {
                items.addElement(item);
            }
        }
        return items;
    }

    private static boolean hasVersion10(VCardComponent c) {
        for (int i = 0; i < c.properties.size(); i++) {
            VCardProperty property = (VCardProperty) c.properties.elementAt(i);
            if (property.name.equalsIgnoreCase("VERSION")) {
                return property.value.equals("1.0");
            }
        }
        return false;
    }

    // The value after its ENCODING parameters, also kept as the property's
    // value; null for malformed quoted-printable or Base64, or bytes its
    // CHARSET cannot give.
    private static String decode(VCardParser p, VCardProperty property) {
        String value = property.value;
        for (int i = 0; i < property.parameters.size(); i++) {
            VCardParameter parameter = (VCardParameter) property.parameters.elementAt(i);
            if (!parameter.name.equalsIgnoreCase("ENCODING")) {
                continue;
            }
            String how = parameter.firstValue();
            if (VCardBuilder.isBase64(how)) {
                value = VCardBuilder.base64Text(p, property, value);
                if (value == null) {
                    return null;
                }
            } else if ("QUOTED-PRINTABLE".equalsIgnoreCase(how)) {
                value = QuotedPrintable.decode(value);
                if (value == null) {
                    return null;
                }
                value = VCardBuilder.inCharset(p, property, value);
                if (value == null) {
                    return null;
                }
            }
        }
        property.value = value;
        return value;
    }

    // ---------------------------------------------------------------- event

    static PIMItemImpl buildEvent(VCardParser p, VCardComponent component) {
        PIMListImpl list = p.listFor(PIM.EVENT_LIST);
        if (list == null) {
            return null;
        }
        EventImpl event = (EventImpl) ((EventListImpl) list).createEvent();
        Date pendingAlarm = null;
        boolean alarmSeen = false;
        Vector exceptions = new Vector(4);
        for (int i = 0; i < component.properties.size(); i++) {
            VCardProperty property = (VCardProperty) component.properties.elementAt(i);
            if (property.value == null || property.value.length() == 0) {
                continue;
            }
            p.mapping = property;
            String value = decode(p, property);
            if (value == null) {
                continue;  // dropped, the item kept
            }
            String name = property.name.toUpperCase();
            boolean ok = true;
            if (name.equals("LOCATION")) {
                ok = VCardBuilder.addValue(event, Event.LOCATION, value, 0, list);
            } else if (name.equals("DESCRIPTION")) {
                ok = VCardBuilder.addValue(event, Event.NOTE, value, 0, list);
            } else if (name.equals("SUMMARY")) {
                ok = VCardBuilder.addValue(event, Event.SUMMARY, value, 0, list);
            } else if (name.equals("UID")) {
                VCardBuilder.setUid(event, value);
            } else if (name.equals("DTSTART")) {
                ok = VCardBuilder.addDateValue(event, value, Event.START, true, list);
                if (ok && alarmSeen && pendingAlarm != null && startOf(event, list) != null) {
                    // an alarm at the start itself is dropped when DALARM came first
                    ok = addAlarm(event, startOf(event, list).longValue() - pendingAlarm.getTime(), 1, list);
                }
            } else if (name.equals("DTEND")) {
                ok = VCardBuilder.addDateValue(event, value, Event.END, true, list);
            } else if (name.equals("LAST-MODIFIED") || name.equals("REV")) {
                VCardBuilder.setRevision(event, value);
            } else if (name.equals("CLASS")) {
                ok = VCardBuilder.addClass(event, value, list);
            } else if (name.equals("DALARM")) {
                int semicolon = value.indexOf(';');
                Date alarm = VCardBuilder.parseDateTime(semicolon < 0 ? value : value.substring(0, semicolon));
                if (alarm != null) {
                    Long start = startOf(event, list);
                    if (start != null) {
                        ok = addAlarm(event, start.longValue() - alarm.getTime(), 0, list);
                    } else {
                        pendingAlarm = alarm;
                        alarmSeen = true;
                    }
                }
            } else if (name.equals("CATEGORIES")) {
                ok = VCardBuilder.addCategories(p, event, value, list);
            } else if (name.equals("RRULE")) {
                ok = readRepeatRule(event, value);
            } else if (name.equals("RNUM")) {
                readRepeatCount(event, value);
            } else if (name.equals("EXDATE")) {
                readExceptions(value, exceptions);
            }
            if (!ok) {
                return VCardBuilder.refused(p, property);
            }
        }
        addExceptions(event, exceptions);
        if (p.target == null) {
            event.list = null;
        }
        return event;
    }

    private static Long startOf(EventImpl event, PIMListImpl list) {
        if (!list.isSupportedField(Event.START) || event.countValues(Event.START) == 0) {
            return null;
        }
        return new Long(event.getDate(Event.START, 0));
    }

    // The alarm in seconds before the start, when at least minimum.
    private static boolean addAlarm(EventImpl event, long millis, int minimum, PIMListImpl list) {
        long seconds = millis / 1000;
        if (seconds < minimum || seconds > Integer.MAX_VALUE || !list.isSupportedField(Event.ALARM)
            || event.countValues(Event.ALARM) >= list.storedMaxValues(Event.ALARM)) {
            return true;
        }
        try {
            event.addInt(Event.ALARM, 0, (int) seconds);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    // ---------------------------------------------------------------- to-do

    static PIMItemImpl buildToDo(VCardParser p, VCardComponent component) {
        PIMListImpl list = p.listFor(PIM.TODO_LIST);
        if (list == null) {
            return null;
        }
        ToDoImpl todo = (ToDoImpl) ((ToDoListImpl) list).createToDo();
        for (int i = 0; i < component.properties.size(); i++) {
            VCardProperty property = (VCardProperty) component.properties.elementAt(i);
            if (property.value == null || property.value.length() == 0) {
                continue;
            }
            p.mapping = property;
            String value = decode(p, property);
            if (value == null) {
                continue;  // dropped, the item kept
            }
            String name = property.name.toUpperCase();
            boolean ok = true;
            if (name.equals("SUMMARY")) {
                ok = VCardBuilder.addValue(todo, ToDo.SUMMARY, value, 0, list);
            } else if (name.equals("DESCRIPTION")) {
                ok = VCardBuilder.addValue(todo, ToDo.NOTE, value, 0, list);
            } else if (name.equals("LAST-MODIFIED") || name.equals("REV")) {
                VCardBuilder.setRevision(todo, value);
            } else if (name.equals("COMPLETED")) {
                ok = VCardBuilder.addDateValue(todo, value, ToDo.COMPLETION_DATE, true, list);
            } else if (name.equals("STATUS")) {
                ok = addBoolean(todo, ToDo.COMPLETED, value.equalsIgnoreCase("COMPLETED"), list);
            } else if (name.equals("DUE")) {
                ok = VCardBuilder.addDateValue(todo, value, ToDo.DUE, true, list);
            } else if (name.equals("CLASS")) {
                ok = VCardBuilder.addClass(todo, value, list);
            } else if (name.equals("PRIORITY")) {
                ok = addPriority(todo, value, list);
            } else if (name.equals("UID")) {
                VCardBuilder.setUid(todo, value);
            } else if (name.equals("CATEGORIES")) {
                ok = VCardBuilder.addCategories(p, todo, value, list);
            }
            if (!ok) {
                return VCardBuilder.refused(p, property);
            }
        }
        if (p.target == null) {
            todo.list = null;
        }
        return todo;
    }

    private static boolean addBoolean(ToDoImpl todo, int field, boolean value, PIMListImpl list) {
        if (!VCardBuilder.hasRoom(todo, field, "x", list)) {
            return true;
        }
        try {
            todo.addBoolean(field, 0, value);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static boolean addPriority(ToDoImpl todo, String value, PIMListImpl list) {
        int priority;
        try {
            priority = Integer.parseInt(value);
        } catch (NumberFormatException e) {
            return false;
        }
        if (!VCardBuilder.hasRoom(todo, ToDo.PRIORITY, value, list)) {
            return true;
        }
        try {
            todo.addInt(ToDo.PRIORITY, 0, priority);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    // ---------------------------------------------------------------- repeat rule

    private static final String[] DAY_NAMES = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    private static final int[] DAY_BITS = {RepeatRule.MONDAY, RepeatRule.TUESDAY, RepeatRule.WEDNESDAY,
        RepeatRule.THURSDAY, RepeatRule.FRIDAY, RepeatRule.SATURDAY, RepeatRule.SUNDAY};
    private static final int[] WEEK_BITS = {RepeatRule.FIRST, RepeatRule.SECOND, RepeatRule.THIRD,
        RepeatRule.FOURTH, RepeatRule.FIFTH};
    private static final int[] LAST_WEEK_BITS = {RepeatRule.LAST, RepeatRule.SECONDLAST, RepeatRule.THIRDLAST,
        RepeatRule.FOURTHLAST, RepeatRule.FIFTHLAST};

    // Rule kinds by prefix.
    private static final int DAILY = 0;
    private static final int WEEKLY = 1;
    private static final int BY_POSITION = 2;
    private static final int BY_MONTH_DAY = 3;
    private static final int BY_MONTH = 4;
    private static final int BY_YEAR_DAY = 5;

    private static int kindOf(String piece) {
        if (piece.startsWith("D")) {
            return DAILY;
        } else if (piece.startsWith("W")) {
            return WEEKLY;
        } else if (piece.startsWith("MP")) {
            return BY_POSITION;
        } else if (piece.startsWith("MD")) {
            return BY_MONTH_DAY;
        } else if (piece.startsWith("YM")) {
            return BY_MONTH;
        } else if (piece.startsWith("YD")) {
            return BY_YEAR_DAY;
        }
        return -1;
    }

    private static final int[] FREQUENCIES = {RepeatRule.DAILY, RepeatRule.WEEKLY, RepeatRule.MONTHLY,
        RepeatRule.MONTHLY, RepeatRule.YEARLY, RepeatRule.YEARLY};

    // A rule's duration: "#n" or a date-time.
    private static boolean isDuration(String piece) {
        return piece.startsWith("#") || VCardBuilder.parseDateTime(piece) != null;
    }

    // The vCalendar 1.0 basic rule, e.g. "W2 MO FR #10". The first duration
    // ends the rule; an MD or MP rule after it (as in "YM1 6 #0 MD1 15 #1")
    // adds its day in month, or its weeks and days, to the same rule and its
    // own duration is ignored. False drops the event.
    static boolean readRepeatRule(EventImpl event, String value) {
        RepeatRule rule = event.getRepeat();
        if (rule == null) {
            rule = new RepeatRule();
        }
        int kind = kindOf(value);
        if (kind < 0) {
            return false;
        }
        boolean changed = set(rule, RepeatRule.FREQUENCY, FREQUENCIES[kind]);
        String rest = value.substring(kind <= WEEKLY ? 1 : 2);
        int blank = rest.indexOf(' ');
        if (blank >= 1) {
            try {
                rule.setInt(RepeatRule.INTERVAL, Integer.parseInt(rest.substring(0, blank)));
                changed = true;
            } catch (RuntimeException e) {
                // the default interval stays
            }
            if (blank < rest.length() - 1) {
                rest = rest.substring(blank + 1);
            }
        }
        Vector pieces = split(rest);
        int end = pieces.size() - 1;
        for (int i = 0; i < pieces.size(); i++) {
            if (isDuration((String) pieces.elementAt(i))) {
                end = i;
                break;
            }
        }
        int[] masks = new int[3];  // days, weeks, months
        for (int i = 0; i < end; i++) {
            int read = readToken(rule, kind, (String) pieces.elementAt(i), masks);
            if (read < 0) {
                return false;
            }
            changed |= read > 0;
        }
        changed |= setMasks(rule, kind, masks);
        if (end >= 0) {
            changed |= readDuration(rule, (String) pieces.elementAt(end));
        }
        if (end + 1 < pieces.size()) {
            changed |= readAddition(rule, pieces, end + 1);
        }
        if (changed) {
            event.setRepeat(rule);
        }
        return true;
    }

    private static Vector split(String s) {
        Vector pieces = new Vector(10);
        int from = 0;
        for (int i = 0; i <= s.length(); i++) {
            if (i == s.length() || s.charAt(i) == ' ') {
                pieces.addElement(s.substring(from, i));
                from = i + 1;
            }
        }
        return pieces;
    }

    private static boolean set(RepeatRule rule, int field, int value) {
        try {
            rule.setInt(field, value);
            return true;
        } catch (RuntimeException e) {
            return false;  // a value the rule refuses is ignored
        }
    }

    private static int dayBit(String token) {
        for (int i = 0; i < DAY_NAMES.length; i++) {
            if (DAY_NAMES[i].equalsIgnoreCase(token)) {
                return DAY_BITS[i];
            }
        }
        return 0;
    }

    // A week token "1+" to "5+" or "1-" to "5-"; 0 for anything else.
    private static int weekBit(String token) {
        if (token.length() != 2 || token.charAt(0) < '1' || token.charAt(0) > '5') {
            return 0;
        }
        int n = token.charAt(0) - '1';
        char sign = token.charAt(1);
        return sign == '+' ? WEEK_BITS[n] : sign == '-' ? LAST_WEEK_BITS[n] : 0;
    }

    // 1 when the token set a field, 0 when it was ignored, -1 drops the event.
    private static int readToken(RepeatRule rule, int kind, String token, int[] masks) {
        switch (kind) {
        case DAILY:
            return -1;
        case WEEKLY:
            masks[0] |= dayBit(token);
            return 0;
        case BY_POSITION:
            if (token.endsWith("+") || token.endsWith("-")) {
                masks[1] |= weekBit(token);
            } else {
                masks[0] |= dayBit(token);
            }
            return 0;
        case BY_MONTH:
            try {
                int month = Integer.parseInt(token);
                if (month >= 1 && month <= 12) {
                    masks[2] |= RepeatRule.JANUARY << (month - 1);
                }
            } catch (NumberFormatException e) {
                // not a month
            }
            return 0;
        default:
            try {
                int field = kind == BY_MONTH_DAY ? RepeatRule.DAY_IN_MONTH : RepeatRule.DAY_IN_YEAR;
                return set(rule, field, Integer.parseInt(token)) ? 1 : 0;
            } catch (NumberFormatException e) {
                return 0;
            }
        }
    }

    private static boolean setMasks(RepeatRule rule, int kind, int[] masks) {
        boolean changed = false;
        if (masks[0] != 0) {
            changed |= set(rule, RepeatRule.DAY_IN_WEEK, masks[0]);
        }
        if (masks[1] != 0) {
            changed |= set(rule, RepeatRule.WEEK_IN_MONTH, masks[1]);
        }
        if (masks[2] != 0) {
            changed |= set(rule, RepeatRule.MONTH_IN_YEAR, masks[2]);
        }
        return changed;
    }

    // "#0" is for ever and sets nothing.
    private static boolean readDuration(RepeatRule rule, String piece) {
        if (piece.startsWith("#")) {
            try {
                int count = Integer.parseInt(piece.substring(1));
                return count != 0 && set(rule, RepeatRule.COUNT, count);
            } catch (NumberFormatException e) {
                return false;
            }
        }
        Date end = VCardBuilder.parseDateTime(piece);
        if (end == null) {
            return false;
        }
        try {
            rule.setDate(RepeatRule.END, end.getTime());
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }

    // The MD or MP rule after a yearly rule's duration: its day in month, or
    // its weeks and days, up to its own duration.
    private static boolean readAddition(RepeatRule rule, Vector pieces, int from) {
        String head = (String) pieces.elementAt(from);
        int kind = kindOf(head);
        if (kind != BY_MONTH_DAY && kind != BY_POSITION) {
            return false;
        }
        int[] masks = new int[3];
        boolean changed = false;
        for (int i = from + 1; i < pieces.size(); i++) {
            String token = (String) pieces.elementAt(i);
            if (isDuration(token)) {
                break;
            }
            changed |= readToken(rule, kind, token, masks) > 0;
        }
        return setMasks(rule, kind, masks) | changed;
    }

    // EXDATE: dates or date-times separated by ";" (or "," as iCalendar
    // writes them); a piece that is no date is passed over.
    static void readExceptions(String value, Vector into) {
        int from = 0;
        for (int i = 0; i <= value.length(); i++) {
            if (i == value.length() || value.charAt(i) == ';' || value.charAt(i) == ',') {
                Date d = VCardBuilder.parseDateTime(value.substring(from, i).trim());
                if (d != null) {
                    into.addElement(new Long(d.getTime()));
                }
                from = i + 1;
            }
        }
    }

    // The exception dates belong to the event's rule, whichever line came
    // first; an event that does not repeat has none.
    private static void addExceptions(EventImpl event, Vector exceptions) {
        if (exceptions.isEmpty()) {
            return;
        }
        RepeatRule rule = event.getRepeat();
        if (rule == null) {
            return;
        }
        for (int i = 0; i < exceptions.size(); i++) {
            rule.addExceptDate(((Long) exceptions.elementAt(i)).longValue());
        }
        event.setRepeat(rule);
    }

    // RNUM: the count of occurrences.
    static void readRepeatCount(EventImpl event, String value) {
        RepeatRule rule = event.getRepeat();
        if (rule == null) {
            rule = new RepeatRule();
        }
        try {
            rule.setInt(RepeatRule.COUNT, Integer.parseInt(value));
            event.setRepeat(rule);
        } catch (RuntimeException e) {
            // not a count the rule takes
        }
    }
}
