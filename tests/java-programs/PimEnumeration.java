import java.io.ByteArrayInputStream;
import java.util.Enumeration;
import java.util.NoSuchElementException;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

import com.vylo.pim.EventImpl;
import com.vylo.pim.EventListImpl;

// Items read back out of the store: values the store's texts must protect,
// the filters, a damaged record skipped, and the event and to-do searches.
public class PimEnumeration implements Runnable {
    static final PIM pim = PIM.getInstance();
    static final long HOUR = 3600000L;
    // 2007-08-02 12:00 UTC.
    static final long NOON = 1186056000000L;

    static native boolean damageStored(int type, String uid);

    public void run() {
        try {
            ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
            ToDoList todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
            PimReading.contacts = contacts;
            PimReading.events = events;
            PimReading.todos = todos;
            empty(contacts);
            storedValues(contacts, events);
            storedRules(events);
            filters(contacts);
            damaged(contacts);
            eventSearches(events);
            toDoSearches(todos);
        } catch (Throwable e) {
            System.out.println("unexpected: " + PimReading.outcome(e));
        }
    }

    static String names(Enumeration e, int field) {
        StringBuffer b = new StringBuffer("[");
        while (e.hasMoreElements()) {
            PIMItem item = (PIMItem) e.nextElement();
            String name = item.countValues(field) > 0 ? item.getString(field, 0) : "?";
            b.append(b.length() == 1 ? "" : " ").append(name);
        }
        return b.append("]").toString();
    }

    static void empty(ContactList contacts) throws Exception {
        Enumeration e = contacts.items();
        System.out.print("empty list: hasMoreElements " + e.hasMoreElements());
        try {
            e.nextElement();
        } catch (NoSuchElementException x) {
            System.out.println(", nextElement " + PimReading.outcome(x));
        }
    }

    static PIMItem only(Enumeration e) {
        PIMItem item = (PIMItem) e.nextElement();
        return e.hasMoreElements() ? null : item;
    }

    static void storedValues(ContactList contacts, EventList events) throws Exception {
        Contact c = contacts.createContact();
        c.addString(Contact.TEL, Contact.ATTR_HOME, "555.123.4567");
        c.addString(Contact.NOTE, 0, "line one\r\nline two ");
        c.addString(Contact.FORMATTED_NAME, 0, "  Ann Smith ");
        c.addStringArray(Contact.NAME, 0, new String[] {"Smith;Jones", "Ann", null, null, null});
        c.commit();
        Event ev = events.createEvent();
        ev.addString(Event.NOTE, 0, " Caf\u00e9\r\n");
        ev.addString(Event.SUMMARY, 0, "\tStand-up ");
        ev.addDate(Event.START, 0, NOON);
        ev.commit();
        PIMItem back = only(contacts.items());
        System.out.println("stored contact: " + PimReading.fields(back) + "; modified " + back.isModified()
            + ", in its list " + (back.getPIMList() == contacts));
        System.out.println("stored event: " + PimReading.fields(only(events.items())));
        contacts.removeContact(c);
        events.removeEvent(ev);
    }

    // A committed event's rule comes back with it, for each kind the store keeps.
    static void storedRules(EventList events) throws Exception {
        int[][] rules = {
            {RepeatRule.DAILY, RepeatRule.INTERVAL, 3, RepeatRule.COUNT, 4},
            {RepeatRule.WEEKLY, RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY, RepeatRule.COUNT, 10},
            {RepeatRule.MONTHLY, RepeatRule.DAY_IN_MONTH, 31, RepeatRule.INTERVAL, 2},
            {RepeatRule.YEARLY, RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE, RepeatRule.DAY_IN_MONTH, 15},
        };
        for (int i = 0; i < rules.length; i++) {
            Event ev = events.createEvent();
            ev.addDate(Event.START, 0, NOON);
            RepeatRule r = new RepeatRule();
            r.setInt(RepeatRule.FREQUENCY, rules[i][0]);
            r.setInt(rules[i][1], rules[i][2]);
            r.setInt(rules[i][3], rules[i][4]);
            ev.setRepeat(r);
            ev.commit();
            Event back = (Event) only(events.items());
            System.out.println("stored rule " + PimReading.rule(r) + " reads back "
                + (back.getRepeat() == null ? "null" : PimReading.rule(back.getRepeat())));
            events.removeEvent(ev);
        }
        Event ev = events.createEvent();
        ev.addDate(Event.START, 0, NOON);
        RepeatRule r = new RepeatRule();
        r.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        r.setDate(RepeatRule.END, NOON + 10 * 24 * HOUR);
        ev.setRepeat(r);
        ev.commit();
        Event back = (Event) only(events.items());
        System.out.println("stored rule " + PimReading.rule(r) + " reads back "
            + (back.getRepeat() == null ? "null" : PimReading.rule(back.getRepeat())));
        events.removeEvent(ev);
    }

    static Contact named(ContactList contacts, String fn, String given) throws Exception {
        Contact c = contacts.createContact();
        if (fn != null) {
            c.addString(Contact.FORMATTED_NAME, 0, fn);
        }
        if (given != null) {
            c.addStringArray(Contact.NAME, 0, new String[] {"X", given, null, null, null});
        }
        c.commit();
        return c;
    }

    static void filters(ContactList contacts) throws Exception {
        Contact[] made = {named(contacts, "Joanna", null), named(contacts, null, "Hannah"), named(contacts, "Bob", null)};
        System.out.println("items(ann): " + names(contacts.items("ann"), Contact.FORMATTED_NAME)
            + ", items(): " + names(contacts.items(), Contact.FORMATTED_NAME));
        System.out.println("uncategorized: " + names(contacts.itemsByCategory(PIMList.UNCATEGORIZED),
            Contact.FORMATTED_NAME) + ", in Work: " + names(contacts.itemsByCategory("Work"), Contact.FORMATTED_NAME));
        Contact matching = contacts.createContact();
        matching.addString(Contact.FORMATTED_NAME, 0, "OB");
        System.out.println("matching FN OB: " + names(contacts.items(matching), Contact.FORMATTED_NAME));
        for (int i = 0; i < made.length; i++) {
            contacts.removeContact(made[i]);
        }
    }

    // Twenty contacts, the tenth damaged in the store: the other nineteen come back in order.
    static void damaged(ContactList contacts) throws Exception {
        Contact[] made = new Contact[20];
        for (int i = 0; i < made.length; i++) {
            made[i] = named(contacts, "C" + (i + 1), null);
        }
        System.out.println("damaged: " + damageStored(PIM.CONTACT_LIST, made[9].getString(Contact.UID, 0)) + ", read "
            + names(contacts.items(), Contact.FORMATTED_NAME));
        for (int i = 0; i < made.length; i++) {
            contacts.removeContact(made[i]);
        }
    }

    static Event event(EventList events, String summary, long start, long end) throws Exception {
        Event e = events.createEvent();
        e.addString(Event.SUMMARY, 0, summary);
        e.addDate(Event.START, 0, start);
        e.addDate(Event.END, 0, end);
        e.commit();
        return e;
    }

    static String search(EventList events, int type, long start, long end, boolean initialOnly) {
        try {
            return names(events.items(type, start, end, initialOnly), Event.SUMMARY);
        } catch (Exception e) {
            return PimReading.outcome(e);
        }
    }

    static void eventSearches(EventList events) throws Exception {
        long from = NOON;
        long to = NOON + 2 * HOUR;
        event(events, "late", to + HOUR, to + 2 * HOUR);
        event(events, "spanning", from - HOUR, to + HOUR);
        event(events, "at-end", to, to + HOUR);
        event(events, "inside", from + HOUR, from + HOUR);
        String[] types = {"STARTING", "ENDING", "OCCURRING"};
        for (int type = 0; type < 3; type++) {
            System.out.println(types[type] + ": " + search(events, type, from, to, false));
        }
        System.out.println("start > end: " + search(events, EventList.OCCURRING, to, from, false));
        System.out.println("search type 3: " + search(events, 3, from, to, false));
        System.out.println("OCCURRING 0 to Long.MAX_VALUE: " + search(events, EventList.OCCURRING, 0, Long.MAX_VALUE,
            false));

        // The store keeps no rules: repeating events come from a vCalendar.
        String text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20070802T120000Z\r\n"
            + "DTEND:20070802T130000Z\r\nRRULE:D1 #0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        EventImpl daily = (EventImpl) pim.fromSerialFormat(new ByteArrayInputStream(text.getBytes()), null)[0];
        long third = NOON + 48 * HOUR;
        System.out.println("daily, window on the third occurrence: "
            + (EventListImpl.matchOccurrence(daily, EventList.OCCURRING, third + HOUR / 2, third + HOUR, false) - NOON)
            / HOUR + " hours after the first");
        System.out.println("daily, OCCURRING 0 to Long.MAX_VALUE: "
            + (EventListImpl.matchOccurrence(daily, EventList.OCCURRING, 0, Long.MAX_VALUE, false) == NOON));
        System.out.println("daily, initial event only, window on the third: "
            + EventListImpl.matchOccurrence(daily, EventList.OCCURRING, third, third + HOUR, true));
        events.close();
        System.out.println("closed list, start > end: " + search(events, EventList.OCCURRING, to, from, false));
    }

    static void toDoSearches(ToDoList todos) throws Exception {
        long[] dues = {NOON, NOON + HOUR, NOON + 5 * HOUR};
        for (int i = 0; i < dues.length; i++) {
            ToDo t = todos.createToDo();
            t.addString(ToDo.SUMMARY, 0, "due" + i);
            t.addDate(ToDo.DUE, 0, dues[i]);
            t.commit();
        }
        long[][] windows = {{NOON, NOON + HOUR}, {NOON + 2 * HOUR, NOON + 3 * HOUR}, {NOON + 5 * HOUR, NOON}};
        for (int i = 0; i < windows.length; i++) {
            try {
                System.out.println("DUE in [" + (windows[i][0] - NOON) / HOUR + "h, " + (windows[i][1] - NOON) / HOUR
                    + "h]: " + names(todos.items(ToDo.DUE, windows[i][0], windows[i][1]), ToDo.SUMMARY));
            } catch (Exception e) {
                System.out.println("DUE window " + i + ": " + PimReading.outcome(e));
            }
        }
        try {
            todos.items(ToDo.SUMMARY, 0, 1);
        } catch (Exception e) {
            System.out.println("SUMMARY: " + PimReading.outcome(e));
        }
    }
}
