import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.CommitWatcher;
import com.vylo.ams.InstallCommit;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.InstalledSuite;
import com.vylo.ams.Installer;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;

import support.NoNetwork;

// An update of version 1 to version 2 whose commit fails at each of its
// points: version 1 stays whole, record store included. With the property
// CommitFailures.step the program runs one step of a series of processes
// instead (commit_kill_runs.sh): "setup" installs version 1, "kill-N" ends
// the process with SIGKILL at commit point N of the update, and "show"
// starts as the manager does and shows what it finds.
public class CommitFailures implements Runnable {
    static native void killProcess();

    static String hostRoot;

    public void run() {
        NoNetwork.use();
        try {
            hostRoot = System.getProperty("CommitFailures.hostFiles");
            String step = System.getProperty("CommitFailures.step");
            if ("show".equals(step)) {
                System.out.println("  left by the killed run: " + files());
            }
            Installer.startUp();
            if (step == null) {
                failures();
            } else if (step.equals("setup")) {
                setup();
            } else if (step.startsWith("kill-")) {
                killAt(Integer.parseInt(step.substring(5)));
            } else {
                show();
            }
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
            t.printStackTrace();
        }
    }

    static InstallRequest install(String name) throws IOException {
        InstallRequest r = new InstallRequest("file://" + hostRoot + name, true, 0);
        try {
            Installer.getInstance().install(r);
        } finally {
            Installer.getInstance().cleanup(r);
        }
        return r;
    }

    static void setup() throws IOException {
        InstallRequest r = install("v1.jad");
        OutputStream out = AmsStorage.openOutput(AmsStorage.path(r.storageName) + "_d1.db");
        out.write("records".getBytes());
        out.close();
        System.out.println("installed " + r.storageName);
    }

    static void failures() throws IOException {
        setup();
        for (int point = 1; point <= 5; point++) {
            final int failing = point;
            InstallCommit.watcher = new CommitWatcher() {
                public void reached(int p) throws IOException {
                    if (p == failing) {
                        throw new IOException("injected at " + p);
                    }
                }
            };
            try {
                install("v2.jad");
                System.out.println("point " + point + ": installed");
            } catch (IOException e) {
                System.out.println("point " + point + ": " + e.getMessage());
            }
            InstallCommit.watcher = null;
            show();
        }
        install("v2.jad");
        System.out.println("no failure:");
        show();
        // A new suite whose commit fails leaves nothing under its name.
        InstallCommit.watcher = new CommitWatcher() {
            public void reached(int p) throws IOException {
                if (p == 4) {
                    throw new IOException("injected at " + p);
                }
            }
        };
        SuiteEntry e = SuiteRegistry.findByVendorName("Counter", "Vylo Tests");
        Installer.getInstance().remove(e.storageName);
        try {
            install("v1.jad");
        } catch (IOException x) {
            System.out.println("new suite: " + x.getMessage());
        }
        InstallCommit.watcher = null;
        show();
    }

    static void killAt(final int point) throws IOException {
        InstallCommit.watcher = new CommitWatcher() {
            public void reached(int p) {
                if (p == point) {
                    killProcess();
                }
            }
        };
        install("v2.jad");
        System.out.println("not killed at " + point);
    }

    // The installed version, its resource and record store, and every file
    // of the base directory.
    static void show() throws IOException {
        SuiteEntry e = SuiteRegistry.findByVendorName("Counter", "Vylo Tests");
        if (e == null) {
            System.out.println("  no suite; files " + files());
            return;
        }
        InstalledSuite s = new InstalledSuite(e, null);
        String resource = new String(s.getResourceBytes("/version.txt")).trim();
        System.out.println("  " + e.storageName + " version " + s.getAttribute("MIDlet-Version") + ", " + resource
                + ", midlets " + e.childCount + ", files " + files());
    }

    static String files() throws IOException {
        Vector list = AmsStorage.list(AmsStorage.path(""));
        String[] names = new String[list.size()];
        for (int i = 0; i < names.length; i++) {
            names[i] = AmsStorage.fileNameOf((String) list.elementAt(i));
        }
        for (int i = 1; i < names.length; i++) {
            for (int j = i; j > 0 && names[j - 1].compareTo(names[j]) > 0; j--) {
                String t = names[j];
                names[j] = names[j - 1];
                names[j - 1] = t;
            }
        }
        StringBuffer b = new StringBuffer("[");
        for (int i = 0; i < names.length; i++) {
            b.append(i == 0 ? "" : " ").append(names[i]);
        }
        return b.append(']').toString();
    }
}
