import java.io.IOException;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.CommandState;
import com.vylo.ams.InstalledSuite;
import com.vylo.ams.JadProperties;
import com.vylo.ams.Main;
import com.vylo.ams.Suite;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuitePermissions;
import com.vylo.ams.SuiteRegistry;
import com.vylo.ams.TaskManager;
import com.vylo.midp.MIDletMap;

import midlets.Asks;
import midlets.Recorded;

// Permission checks of running suites, one step a VM run named by
// -DPermissionPrompts.step (permission_prompts.sh plays each step's input
// script on the prompts and compares their shots): "first" registers the
// suite Asker in domain "trusted" and runs it, "again" runs it once more
// from the saved registry. Without the property the manager suite runs and
// is never asked (before it, MIDlet.checkPermission's question has nobody
// to answer it); then checks with no suite running, from the program's
// context, from a thread without one and from an application's.
public class PermissionPrompts implements Runnable {
    static final String STORAGE = SuiteRegistry.storageName(1);

    public void run() {
        String step = System.getProperty("PermissionPrompts.step");
        Asks.step = step == null ? "manager" : step;
        CommandState state = new CommandState();
        state.tckUrl = "none";  // the test runner's mode: no pictures
        Main.commandState = state;
        try {
            if (step == null) {
                // Without the task manager nobody serves the question.
                Asks.note("checkForMIDlet before the run", "" + SuitePermissions.checkForMIDlet(Asks.HTTP));
                TaskManager.runSuite(new Suite(null, "midlets.Asks", "manager_"));
            } else {
                runInstalled(step.equals("first"));
            }
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        Recorded.awaitCallsReturned();
        System.out.println("run ended");
        if (Asks.worker != null) {
            join(Asks.worker);
        }
        if (Asks.leftover != null) {
            Asks.leftover.release();
            join(Asks.leftover);
        }
        if (step == null) {
            checksWithoutSuite();
        }
        for (int i = 0; i < Asks.notes.size(); i++) {
            System.out.println(Asks.notes.elementAt(i));
        }
        if (step != null) {
            SuiteRegistry.init();
            System.out.println("stored group answers " + SuiteRegistry.find(STORAGE).groupPermissions);
        }
        System.exit(0);
    }

    private static void runInstalled(boolean register) throws IOException {
        SuiteRegistry.init();
        if (register) {
            SuiteEntry suite = new SuiteEntry();
            suite.kind = SuiteEntry.SUITE;
            suite.name = suite.realName = "Asker";
            suite.vendor = "Vylo tests";
            suite.storageName = STORAGE;
            suite.domain = "trusted";
            suite.signingInfo = "Vylo test signer";
            SuiteRegistry.appendChild(suite, SuiteRegistry.root);
            SuiteEntry midlet = new SuiteEntry();
            midlet.kind = SuiteEntry.MIDLET;
            midlet.name = "Asks";
            midlet.className = "midlets.Asks";
            midlet.midletNumber = 1;
            SuiteRegistry.appendChild(midlet, suite);
            SuiteRegistry.save(SuiteRegistry.root);
            JadProperties attributes = new JadProperties();
            attributes.addProperty("MIDlet-Jar-RSA-SHA1", "signed");  // a signed suite: its trust flag is set
            Suite.saveAttributes(attributes, AmsStorage.suitePrefix(suite));
        } else {
            System.out.println("stored group answers " + SuiteRegistry.find(STORAGE).groupPermissions);
        }
        SuiteEntry suite = SuiteRegistry.find(STORAGE);
        TaskManager.runSuite(new InstalledSuite(suite, suite.firstChild));
    }

    // The program's context is the manager's, trusted; a thread without a
    // context is the system's; an application's context is refused.
    private static void checksWithoutSuite() {
        Asks.note("no suite, the program's context", Asks.check(Asks.HTTP, ""));
        checkIn(null, "no suite, a thread without a context");
        checkIn(new MIDletMap(false), "no suite, an application's context");
    }

    private static void checkIn(final MIDletMap context, final String label) {
        Thread t = new Thread() {
            public void run() {
                MIDletMap.setThreadContext(context);
                Asks.note(label, Asks.check(Asks.HTTP, ""));
            }
        };
        t.start();
        join(t);
    }

    private static void join(Thread t) {
        try {
            t.join();
        } catch (InterruptedException e) {
            // the lines show what is missing
        }
    }
}
