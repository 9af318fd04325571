package midlets;

import java.util.Vector;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;

import com.vylo.ams.SuitePermissions;
import com.vylo.ams.TaskManager;
import com.vylo.midp.MIDletMap;

// Permission checks of a running suite, on a thread of its own since a
// check waits for the user; the contacts are asked about by opening them. What each check gives is noted for the program
// to print once the run has ended, so that the lines keep one order. The
// step (PermissionPrompts) says which checks run.
public class Asks extends Recorded {
    public static final String HTTP = "javax.microedition.io.Connector.http";
    public static final String SMS_RECEIVE = "javax.wireless.messaging.sms.receive";
    public static final String CONTACTS_READ = "javax.microedition.pim.ContactList.read";
    public static final String RECORD = "javax.microedition.media.control.RecordControl";

    public static String step;
    public static final Vector notes = new Vector();
    public static Thread worker;
    // Waits in the suite's context until the program releases it after the run.
    public static Checker leftover;

    protected void started() {
        worker = new Thread() {
            public void run() {
                if (step.equals("manager")) {
                    manager();
                } else if (step.equals("first")) {
                    first();
                } else {
                    again();
                }
            }
        };
        worker.start();
    }

    // The manager is never asked about, and its query does not ask either;
    // a thread in an application's context gains nothing from it.
    void manager() {
        note("currentSuiteFlag", "" + TaskManager.currentSuiteFlag());
        note(HTTP, check(HTTP, "http://example.com/"));
        Thread other = new Thread() {
            public void run() {
                MIDletMap.setThreadContext(new MIDletMap(false));
                note("an application's thread under the manager, " + HTTP, check(HTTP, ""));
            }
        };
        other.start();
        join(other);
        note("checkPermission", checkPermissions());
        notifyDestroyed();
    }

    // A side of one choice, the default of a list, two threads asking in
    // turn, and the answers MIDlet.checkPermission then reads.
    void first() {
        note("currentSuiteFlag", "" + TaskManager.currentSuiteFlag());
        note(SMS_RECEIVE, check(SMS_RECEIVE, "sms://:5000"));
        note(HTTP, check(HTTP, "http://example.com/"));
        Checker one = new Checker(CONTACTS_READ);
        Checker two = new Checker(CONTACTS_READ);
        one.start();
        two.start();
        join(one);
        join(two);
        note(CONTACTS_READ + " once both were answered", check(CONTACTS_READ, ""));
        note("checkPermission", checkPermissions());
        notifyDestroyed();
    }

    // A fresh VM run: yes always kept, yes this time asked again, and a
    // question the end of the suite cancels.
    void again() {
        leftover = new Checker(SMS_RECEIVE);
        leftover.held = true;
        leftover.start();
        note(HTTP, check(HTTP, "http://example.com/"));
        note(SMS_RECEIVE, check(SMS_RECEIVE, "sms://:5000"));
        note(RECORD, check(RECORD, ""));
    }

    String checkPermissions() {
        return "http " + checkPermission(HTTP) + ", RecordControl "
                + checkPermission(RECORD) + ", no.such.Permission "
                + checkPermission("no.such.Permission");
    }

    public static String check(String name, String detail) {
        try {
            SuitePermissions.check(name, detail);
            return "allowed";
        } catch (SecurityException e) {
            return "refused: " + e.getMessage();
        }
    }

    public static void note(String what, String result) {
        synchronized (notes) {
            notes.addElement(what + ": " + result);
        }
    }

    static void join(Thread t) {
        try {
            t.join();
        } catch (InterruptedException e) {
            // the note says what happened
        }
    }

    // A check on a thread of its own, noted as answered; held, it first
    // waits for release.
    public static final class Checker extends Thread {
        final String name;
        boolean held;
        private boolean released;

        Checker(String name) {
            this.name = name;
        }

        public synchronized void release() {
            released = true;
            notifyAll();
        }

        public void run() {
            if (held) {
                synchronized (this) {
                    while (!released) {
                        try {
                            wait();
                        } catch (InterruptedException e) {
                            return;
                        }
                    }
                }
            }
            String result = name.equals(CONTACTS_READ) ? readContacts() : check(name, "");
            note((held ? "left over from the run, " : "a thread of two, ") + name, result);
        }
    }

    // The contacts question as the PIM API asks it, naming what is read.
    static String readContacts() {
        try {
            PIM.getInstance().openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY).close();
            return "allowed";
        } catch (SecurityException e) {
            return "refused: " + e.getMessage();
        } catch (PIMException e) {
            return "no list: " + e.getMessage();
        }
    }
}
