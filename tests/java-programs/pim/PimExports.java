import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

import com.vylo.pim.VCardWriter;
import com.vylo.util.Base64;

// Items in vCard and vCalendar form, one line per export: its label and its
// bytes in Base64. check_exports.py reads them back with other programs and
// holds the values set here. Items of the store's lists go through
// toSerialFormat; the fields the store does not keep go through the vCard
// writer on an item of any field (PimSerialText.Values).
public class PimExports implements Runnable {
    static final PIM pim = PIM.getInstance();
    // 2007-08-02 12:00 UTC, a Thursday.
    static final long NOON = 1186056000000L;
    static final long DAY = 86400000L;
    // A 2 x 2 PNG image.
    static final String PNG = "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001249444154"
        + "789c63f8cfc0c000c20cff41000026e806fa12405fcc0000000049454e44ae426082";

    // A card as an address book writes it: LF line ends, grouped labelled
    // properties, VALUE parameters, an empty value and CHARSETs this system
    // lacks (an ASCII value read, a windows-1252 one dropped).
    static final String OTHER_WRITER = "BEGIN:VCARD\nVERSION:3.0\nN:Appleseed;Johnny;;;\nFN:Johnny Appleseed\n"
        + "item1.TEL;type=pref:5551212\nitem1.X-ABLabel:_$!<Other>!$_\nitem2.EMAIL;type=INTERNET:johnny@example.com\n"
        + "item3.URL;type=pref:http://example.com/\nBDAY;VALUE=date:1980-01-02\nTEL;type=HOME:\n"
        + "TEL;VALUE=uri;type=cell:tel:+1-555-555-0100\nNOTE;CHARSET=windows-1252:caf\u00e9\n"
        + "ORG;CHARSET=windows-1252:Acme\nEND:VCARD\n";

    public void run() {
        try {
            ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
            ToDoList todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
            for (int i = 0; i < VCardWriter.FORMATS.length; i++) {
                String format = VCardWriter.FORMATS[i];
                export("contact " + format, storedContact(contacts), format);
                print("other fields " + format, card(otherFields(), format, null));
                print("hostile " + format, card(hostile(), format, null));
            }
            PimSerialText.Values escapes = new PimSerialText.Values()
                .add(Contact.NOTE, 0, "a,b;c\\d")
                .add(Contact.FORMATTED_NAME, 0, " Ann, the 2nd ");
            print("escapes VCARD/3.0", card(escapes, "VCARD/3.0", new String[] {"Work", "Friends, old"}));
            PIMItem other = pim.fromSerialFormat(new ByteArrayInputStream(OTHER_WRITER.getBytes("ISO-8859-1")),
                "UTF-8")[0];
            for (int i = 0; i < VCardWriter.FORMATS.length; i++) {
                export("other writer " + VCardWriter.FORMATS[i], other, VCardWriter.FORMATS[i]);
            }
            export("event", event(events), "VCALENDAR/1.0");
            export("to-do", toDo(todos), "VCALENDAR/1.0");
        } catch (Exception e) {
            System.out.println("unexpected: " + e);
        }
    }

    static void print(String label, byte[] bytes) {
        System.out.println(label + ": " + Base64.encode(bytes, 0, bytes.length));
    }

    static void export(String label, PIMItem item, String format) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        pim.toSerialFormat(item, out, "UTF-8", format);
        print(label, out.toByteArray());
    }

    // The writer's calls in toSerialFormat's order.
    static byte[] card(PimSerialText.Values item, String format, String[] categories) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        VCardWriter w = new VCardWriter(out, format, "UTF-8");
        w.begin();
        if (categories != null) {
            w.writeCategories(categories);
        }
        int[] fields = item.getFields();
        for (int i = 0; i < fields.length; i++) {
            w.writeField(fields[i], item);
        }
        w.end();
        return out.toByteArray();
    }

    static byte[] png() {
        byte[] b = new byte[PNG.length() / 2];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(PNG.substring(2 * i, 2 * i + 2), 16);
        }
        return b;
    }

    static Contact storedContact(ContactList contacts) {
        Contact c = contacts.createContact();
        c.addStringArray(Contact.NAME, 0, new String[] {"Smith", "Zo\u00eb", null, "Dr", "Jr"});
        c.addStringArray(Contact.ADDR, Contact.ATTR_WORK,
            new String[] {null, null, "1 Main St", "Town", "Region", "12345", "Land"});
        c.addString(Contact.FORMATTED_NAME, 0, "Zo\u00eb Smith");
        c.addString(Contact.EMAIL, Contact.ATTR_WORK, "zoe@example.com");
        c.addString(Contact.ORG, 0, "Example");
        c.addString(Contact.TEL, Contact.ATTR_MOBILE, "+1 555 0100");
        c.addString(Contact.TEL, Contact.ATTR_HOME, "555 0101");
        c.addString(Contact.TITLE, 0, "Engineer");
        c.addDate(Contact.BIRTHDAY, 0, NOON);
        c.addString(Contact.NOTE, 0, "Met at the fair");
        c.addString(Contact.URL, 0, "http://example.com/");
        return c;
    }

    static PimSerialText.Values otherFields() {
        return new PimSerialText.Values()
            .add(Contact.NICKNAME, 0, "Zo")
            .add(Contact.FORMATTED_ADDR, Contact.ATTR_HOME, "2 Side St")
            .add(Contact.EMAIL, Contact.ATTR_HOME | Contact.ATTR_PREFERRED, "zoe@example.org")
            .add(Contact.TEL, Contact.ATTR_WORK | Contact.ATTR_FAX, "555 0102")
            .add(Contact.PHOTO_URL, 0, "http://example.com/zoe.png")
            .add(Contact.PUBLIC_KEY_STRING, 0, "key text")
            .add(Contact.PUBLIC_KEY, 0, new byte[] {0, 1, 2, (byte) 0xFF})
            .add(Contact.CLASS, 0, new Integer(Contact.CLASS_PRIVATE))
            .add(Contact.REVISION, 0, new Long(NOON + DAY))
            .add(Contact.UID, 0, "1f");
    }

    static PimSerialText.Values hostile() {
        return new PimSerialText.Values()
            .add(Contact.NOTE, 0, "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:x")
            .add(Contact.NAME, 0, new String[] {"Smith;Jones", "Ann", null, null, null})
            .add(Contact.TEL, 0, "555.123.4567")
            .add(Contact.PHOTO, 0, png());
    }

    static Event event(EventList events) throws Exception {
        Event e = events.createEvent();
        e.addString(Event.SUMMARY, 0, "Review\r\nof the year");
        e.addString(Event.LOCATION, 0, "Salle Zo\u00eb");
        e.addString(Event.NOTE, 0, "Bring the figures");
        e.addDate(Event.START, 0, NOON);
        e.addDate(Event.END, 0, NOON + 3600000L);
        e.addInt(Event.ALARM, 0, 900);
        e.addInt(Event.CLASS, 0, Event.CLASS_PRIVATE);
        RepeatRule weekly = new RepeatRule();
        weekly.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
        weekly.setInt(RepeatRule.INTERVAL, 2);
        weekly.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY);
        weekly.setInt(RepeatRule.COUNT, 10);
        weekly.addExceptDate(NOON + 4 * DAY);
        weekly.addExceptDate(NOON + 15 * DAY);
        e.setRepeat(weekly);
        return e;
    }

    static ToDo toDo(ToDoList todos) {
        ToDo t = todos.createToDo();
        t.addString(ToDo.SUMMARY, 0, "File the report");
        t.addString(ToDo.NOTE, 0, "Before noon");
        t.addDate(ToDo.DUE, 0, NOON);
        t.addBoolean(ToDo.COMPLETED, 0, true);
        t.addDate(ToDo.COMPLETION_DATE, 0, NOON - 60000L);
        t.addInt(ToDo.PRIORITY, 0, 1);
        t.addInt(ToDo.CLASS, 0, ToDo.CLASS_PUBLIC);
        return t;
    }
}
