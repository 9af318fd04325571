import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

// PIM items over the store: field operations and their refusals, the UID
// rules, preferred values, categories, commit as the store exports it,
// repeat rules on events, import and removal.
public class PimItems implements Runnable {
    static final PIM pim = PIM.getInstance();
    // 2007-08-02 12:00 UTC.
    static final long NOON = 1186056000000L;

    static native String storedExport(int type, String uid);

    public void run() {
        try {
            ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
            ToDoList todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
            fieldOperations(contacts, events, todos);
            storedContact(contacts);
            storedEvent(events);
            storedToDos(todos);
        } catch (Exception e) {
            System.out.println("unexpected: " + describe(e));
        }
    }

    static String describe(Throwable e) {
        String s = e.getClass().getName();
        s = s.substring(s.lastIndexOf('.') + 1) + ": " + e.getMessage();
        if (e instanceof PIMException) {
            s += " (reason " + ((PIMException) e).getReason() + ")";
        }
        return s;
    }

    static String strings(String[] values) {
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < values.length; i++) {
            s.append(i == 0 ? "" : " ").append(values[i]);
        }
        return s.append("]").toString();
    }

    static String ints(int[] values) {
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < values.length; i++) {
            s.append(i == 0 ? "" : " ").append(values[i]);
        }
        return s.append("]").toString();
    }

    static void fieldOperations(ContactList contacts, EventList events, ToDoList todos) throws PIMException {
        Contact c = contacts.createContact();
        Contact stored = contacts.createContact();
        stored.addString(Contact.FORMATTED_NAME, 0, "Stored");
        stored.commit();
        Event e = events.createEvent();
        ToDo t = todos.createToDo();
        String[] addr = {"box", "extra", "1 Main St", "Town", null, null, null};
        String[] cases = {
            "new contact: addString(UID), then setString(UID, 0)",
            "stored contact: addString(UID)", "stored contact: setString(UID, 0)", "stored contact: removeValue(UID, 0)",
            "addString(999)", "addString(PHOTO_URL)", "getString(PHOTO_URL, 0)", "addInt(NOTE)",
            "addString(NOTE, null)", "getString(NOTE, 0) of an empty field", "removeValue(NOTE, 0) of an empty field",
            "addBinary(PHOTO)", "addString(EMAIL, PREF) twice, the second HOME too",
            "addStringArray(ADDR) with a post-office box", "a fourth ADDR value",
            "event addInt(CLASS, 199)", "event addInt(CLASS, PUBLIC)", "to-do addInt(PRIORITY, 10)",
            "addToCategory(null)", "addToCategory(Work)", "removeFromCategory(Work)", "maxCategories",
            "getFields of the contact", "getPreferredIndex(TEL)", "getPreferredIndex(999)"};
        for (int i = 0; i < cases.length; i++) {
            String result = "done";
            try {
                switch (i) {
                case 0: c.addString(Contact.UID, 0, "x"); c.setString(Contact.UID, 0, 0, "y");
                        result = c.getString(Contact.UID, 0); break;
                case 1: stored.addString(Contact.UID, 0, "z"); break;
                case 2: stored.setString(Contact.UID, 0, 0, "z"); break;
                case 3: stored.removeValue(Contact.UID, 0); break;
                case 4: c.addString(999, 0, "x"); break;
                case 5: c.addString(Contact.PHOTO_URL, 0, "x"); break;
                case 6: c.getString(Contact.PHOTO_URL, 0); break;
                case 7: c.addInt(Contact.NOTE, 0, 1); break;
                case 8: c.addString(Contact.NOTE, 0, null); break;
                case 9: c.getString(Contact.NOTE, 0); break;
                case 10: c.removeValue(Contact.NOTE, 0); break;
                case 11: c.addBinary(Contact.PHOTO, 0, new byte[3], 0, 1); break;
                case 12: c.addString(Contact.EMAIL, Contact.ATTR_PREFERRED, "a@x");
                         c.addString(Contact.EMAIL, Contact.ATTR_PREFERRED | Contact.ATTR_HOME, "b@x");
                         result = "attributes " + c.getAttributes(Contact.EMAIL, 0) + " " + c.getAttributes(Contact.EMAIL, 1)
                             + ", preferred index " + c.getPreferredIndex(Contact.EMAIL); break;
                case 13: c.addStringArray(Contact.ADDR, Contact.ATTR_HOME, addr);
                         result = "caller's array " + strings(addr) + ", stored the same array: "
                             + (c.getStringArray(Contact.ADDR, 0) == addr); break;
                case 14: c.addStringArray(Contact.ADDR, 0, addr); c.addStringArray(Contact.ADDR, 0, addr);
                         c.addStringArray(Contact.ADDR, 0, addr); break;
                case 15: e.addInt(Event.CLASS, 0, 199); break;
                case 16: e.addInt(Event.CLASS, 0, Event.CLASS_PUBLIC); result = "" + e.getInt(Event.CLASS, 0); break;
                case 17: t.addInt(ToDo.PRIORITY, 0, 10); break;
                case 18: c.addToCategory(null); break;
                case 19: c.addToCategory("Work"); break;
                case 20: stored.removeFromCategory("Work"); result = "modified " + stored.isModified(); break;
                case 21: result = "" + c.maxCategories(); break;
                case 22: result = ints(c.getFields()); break;
                case 23: result = "" + c.getPreferredIndex(Contact.TEL); break;
                default: c.getPreferredIndex(999); break;
                }
            } catch (Exception x) {
                result = describe(x);
            }
            System.out.println(cases[i] + ": " + result);
        }
        System.out.println("stored contact: " + stored);
        stored.commit();
        contacts.removeContact(stored);
        String[] after = {"commit after removal", "removal of a new contact", "removal of a null contact",
            "removal of a new event"};
        for (int i = 0; i < after.length; i++) {
            try {
                switch (i) {
                case 0: stored.commit(); break;
                case 1: contacts.removeContact(c); break;
                case 2: contacts.removeContact(null); break;
                default: events.removeEvent(e); break;
                }
                System.out.println(after[i] + ": done");
            } catch (Exception x) {
                System.out.println(after[i] + ": " + describe(x));
            }
        }
        System.out.println("removed contact: list " + stored.getPIMList() + ", modified " + stored.isModified()
            + ", in the store: " + (storedExport(PIM.CONTACT_LIST, stored.getString(Contact.UID, 0)) != null));
    }

    static void show(String label, int type, PIMItem item, int uidField) {
        String uid = item.getString(uidField, 0);
        String text = storedExport(type, uid);
        System.out.println(label + " (modified " + item.isModified() + ", uid is hex: " + isHex(uid) + "):");
        if (text == null) {
            System.out.println("  not stored");
            return;
        }
        // The lines after BEGIN, without their CR.
        for (int start = text.indexOf('\n') + 1; start < text.length();) {
            int end = text.indexOf("\r\n", start);
            System.out.println("  " + text.substring(start, end));
            start = end + 2;
        }
    }

    static boolean isHex(String s) {
        for (int i = 0; i < s.length(); i++) {
            if ("0123456789abcdef".indexOf(s.charAt(i)) < 0) {
                return false;
            }
        }
        return s.length() > 0;
    }

    static void storedContact(ContactList contacts) throws PIMException {
        Contact c = contacts.createContact();
        c.addStringArray(Contact.NAME, 0, new String[] {"Smith", "Alice", "B", "Dr", "Jr"});
        c.addStringArray(Contact.ADDR, Contact.ATTR_WORK, new String[] {null, null, "1 Main St", "Town", "Region", "12345", "Land"});
        c.addString(Contact.FORMATTED_NAME, 0, "Alice Smith");
        c.addString(Contact.EMAIL, Contact.ATTR_WORK, "alice@example.com");
        c.addString(Contact.ORG, 0, "Example");
        c.addString(Contact.TEL, Contact.ATTR_MOBILE, "555 0100");
        c.addString(Contact.TEL, Contact.ATTR_HOME, "555 0101");
        c.addString(Contact.TITLE, 0, "Engineer");
        c.addDate(Contact.BIRTHDAY, 0, NOON);
        c.addString(Contact.NOTE, 0, "Met at the fair");
        c.addString(Contact.URL, 0, "http://example.com/");
        c.commit();
        show("contact with every field", PIM.CONTACT_LIST, c, Contact.UID);
        String uid = c.getString(Contact.UID, 0);
        c.setString(Contact.ORG, 0, 0, "Other");
        c.commit();
        System.out.println("second commit keeps the uid: " + uid.equals(c.getString(Contact.UID, 0)));
        show("after the second commit", PIM.CONTACT_LIST, c, Contact.UID);
        serialForms(c);
    }

    // The dispatch of toSerialFormat by item kind and format name.
    static void serialForms(Contact c) {
        String[] formats = {"VCARD/3.0", "VCALENDAR/1.0", null};
        for (int i = 0; i < formats.length; i++) {
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            try {
                pim.toSerialFormat(c, out, null, formats[i]);
                String text = new String(out.toByteArray(), "UTF-8");
                System.out.println("contact as " + formats[i] + ": " + text.length() + " characters, "
                    + text.substring(0, text.indexOf("\r\nN:")).replace('\r', ' ').replace('\n', '|'));
            } catch (Exception e) {
                System.out.println("contact as " + formats[i] + ": " + describe(e));
            }
        }
        try {
            pim.toSerialFormat(((EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY)).createEvent(),
                new java.io.ByteArrayOutputStream(), "UTF-8", "VCARD/2.1");
        } catch (Exception e) {
            System.out.println("event as VCARD/2.1: " + describe(e));
        }
    }

    static void storedEvent(EventList events) throws PIMException {
        Event e = events.createEvent();
        e.addString(Event.SUMMARY, 0, "Review");
        e.addString(Event.LOCATION, 0, "Room 1");
        e.addDate(Event.START, 0, NOON);
        e.addDate(Event.END, 0, NOON + 3600000L);
        e.addInt(Event.ALARM, 0, 900);
        e.addInt(Event.CLASS, 0, Event.CLASS_PRIVATE);
        RepeatRule weekly = new RepeatRule();
        weekly.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
        weekly.setInt(RepeatRule.INTERVAL, 2);
        weekly.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY);
        weekly.setInt(RepeatRule.COUNT, 10);
        weekly.addExceptDate(NOON + 4 * 86400000L);
        e.setRepeat(weekly);
        RepeatRule copy = e.getRepeat();
        copy.setInt(RepeatRule.COUNT, 3);
        System.out.println("getRepeat: a new object each time " + (e.getRepeat() != e.getRepeat())
            + ", equal to the rule " + weekly.equals(e.getRepeat()) + ", a changed copy leaves the event: "
            + e.getRepeat().getInt(RepeatRule.COUNT));
        e.commit();
        show("event with a weekly rule and an alarm", PIM.EVENT_LIST, e, Event.UID);
        Event imported = events.importEvent(e);
        System.out.println("imported event: fields " + ints(imported.getFields()) + ", repeat " + imported.getRepeat()
            + ", modified " + imported.isModified() + ", summary " + imported.getString(Event.SUMMARY, 0));
    }

    static void storedToDos(ToDoList todos) throws PIMException {
        int[] priorities = {1, 5, 9, 0};
        for (int i = 0; i < priorities.length; i++) {
            ToDo t = todos.createToDo();
            t.addString(ToDo.SUMMARY, 0, "Task " + priorities[i]);
            t.addInt(ToDo.PRIORITY, 0, priorities[i]);
            t.addBoolean(ToDo.COMPLETED, 0, i == 0);
            t.addDate(ToDo.DUE, 0, NOON);
            if (i == 0) {
                t.addDate(ToDo.COMPLETION_DATE, 0, NOON + 60000L);
            }
            t.commit();
            show("to-do of priority " + priorities[i], PIM.TODO_LIST, t, ToDo.UID);
        }
    }
}
