import java.util.Enumeration;
import java.util.Hashtable;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.PIM;

// Contacts committed while the runtime may be killed (tests/pim_crash.sh).
// PimCrash.mode=write commits 500 contacts, printing "ack UID n" after each
// commit; PimCrash.mode=list prints every stored contact as "item UID
// fields". Without a mode it commits twenty and checks them itself.
public class PimCrash implements Runnable {
    static String expected(int n) {
        return "Contact " + n + "|555.0." + n + "|" + PimReading.shown("note " + n + "\r\nend");
    }

    static String fields(Contact c) {
        return c.getString(Contact.FORMATTED_NAME, 0) + "|" + c.getString(Contact.TEL, 0) + "|"
            + PimReading.shown(c.getString(Contact.NOTE, 0));
    }

    static Hashtable write(ContactList contacts, int count, boolean print) throws Exception {
        Hashtable uids = new Hashtable();
        for (int n = 1; n <= count; n++) {
            Contact c = contacts.createContact();
            c.addString(Contact.FORMATTED_NAME, 0, "Contact " + n);
            c.addString(Contact.TEL, 0, "555.0." + n);
            c.addString(Contact.NOTE, 0, "note " + n + "\r\nend");
            c.commit();
            String uid = c.getString(Contact.UID, 0);
            uids.put(uid, expected(n));
            if (print) {
                System.out.println("ack " + uid + " " + expected(n));
            }
        }
        return uids;
    }

    public void run() {
        try {
            ContactList contacts = (ContactList) PIM.getInstance().openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            String mode = System.getProperty("PimCrash.mode");
            if ("write".equals(mode)) {
                write(contacts, 500, true);
            } else if ("list".equals(mode)) {
                for (Enumeration e = contacts.items(); e.hasMoreElements();) {
                    Contact c = (Contact) e.nextElement();
                    System.out.println("item " + c.getString(Contact.UID, 0) + " " + fields(c));
                }
            } else {
                Hashtable uids = write(contacts, 20, false);
                int found = 0;
                for (Enumeration e = contacts.items(); e.hasMoreElements();) {
                    Contact c = (Contact) e.nextElement();
                    found += fields(c).equals(uids.get(c.getString(Contact.UID, 0))) ? 1 : 0;
                }
                System.out.println(found == 20 ? "consistent" : found + " of 20 contacts read back");
            }
        } catch (Exception e) {
            System.out.println("unexpected: " + PimReading.outcome(e));
        }
    }
}
