import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.AmsUtil;
import com.vylo.ams.InstallException;
import com.vylo.ams.InstallListener;
import com.vylo.ams.InstallNotification;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.InstalledSuite;
import com.vylo.ams.Installer;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

import support.NoNetwork;

// Installs the suites packed at build time from the host's "file:///" URLs,
// forced and without a listener, and reads back what the installer stored:
// registry entries, attributes, the repacked archive and its resources;
// then updates without force, and removes.
public class LocalInstalls implements Runnable {
    static String hostRoot;
    static ByteArrayOutputStream requests = new ByteArrayOutputStream();

    public void run() {
        NoNetwork.use();
        try {
            // The host path of the device's file root, where the suites lie.
            hostRoot = System.getProperty("LocalInstalls.hostFiles");
            System.out.println("registry loaded whole: " + Installer.startUp() + ", files left " + files(""));
            AmsUtil.requestLog = new PrintStream(requests);
            SuiteEntry one = installForced("one.jad");
            show(one);
            compareResources(one, "/one.jar");
            SuiteEntry three = installForced("three.jad");
            show(three);
            compareResources(three, "/three.jar");
            showRepacked(three);
            SuiteEntry solo = installForced("jaronly.jar");
            show(solo);
            devicePaths();
            updates();
            removal(one);
            withListener(false);
            withListener(true);
            pendingReports();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
            t.printStackTrace();
        }
    }

    static String url(String name) {
        return "file://" + hostRoot + name;
    }

    static SuiteEntry installForced(String name) throws IOException {
        InstallRequest r = new InstallRequest(url(name), true, 0);
        boolean done = Installer.getInstance().install(r);
        Installer.getInstance().cleanup(r);
        System.out.println(name + ": installed " + done + " as " + r.storageName + ", reports " + reports());
        return r.result;
    }

    // The platform requests made since the last call.
    static String reports() {
        String text = new String(requests.toByteArray()).trim().replace('\n', '|');
        requests.reset();
        return "[" + text + "]";
    }

    static void show(SuiteEntry s) throws IOException {
        System.out.println("  " + s.storageName + " " + s.realName + " by " + s.vendor + " domain \"" + s.domain
                + "\" num " + s.childCount + " removable " + s.removable + " icon " + s.iconName);
        for (SuiteEntry m = s.firstChild; m != null; m = m.next) {
            System.out.println("    midlet " + m.midletNumber + " " + m.name + " icon " + m.iconName + " class "
                    + m.className);
        }
        System.out.println("  files " + files(s.storageName));
        InstalledSuite suite = new InstalledSuite(s, null);
        System.out.println("  Jad-URL " + relative(suite.getJadUrl()) + " version "
                + suite.getAttribute("MIDlet-Version") + " signed " + suite.isSigned() + " main "
                + suite.getMainClassName());
    }

    static String relative(String url) {
        String prefix = url("");
        return url != null && url.startsWith(prefix) ? "<root>" + url.substring(prefix.length()) : url;
    }

    static String files(String prefix) throws IOException {
        Vector list = AmsStorage.list(AmsStorage.path(prefix));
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

    static ZipArchive open(String path) throws IOException {
        ZipArchive a = new ZipArchive();
        a.openOrFail(NativeFile.open(path, 1).getInputStream());
        return a;
    }

    // Every member of the original archive that is no class reads back
    // equal from the installed suite.
    static void compareResources(SuiteEntry s, String jarPath) throws IOException {
        InstalledSuite suite = new InstalledSuite(s, null);
        ZipArchive original = open(jarPath);
        ZipArchiveEntry[] entries = original.entries;
        int equal = 0;
        int total = 0;
        for (int i = 0; i < entries.length; i++) {
            String name = entries[i].name;
            if (name.endsWith(".class") || name.endsWith("/")) {
                continue;
            }
            total++;
            int[] range = new int[2];
            byte[] want = original.readEntry(entries[i], range, true);
            byte[] got = suite.getResourceBytes("/" + name);
            boolean same = got.length == range[1];
            for (int k = 0; same && k < got.length; k++) {
                same = got[k] == want[range[0] + k];
            }
            if (same) {
                equal++;
            } else {
                System.out.println("  differs: " + name);
            }
        }
        original.close();
        System.out.println("  resources equal " + equal + " of " + total);
    }

    // The repacked archive: bare local headers, the central directory's
    // names, and which members went in stored.
    static void showRepacked(SuiteEntry s) throws IOException {
        String path = AmsStorage.path(s.storageName) + ".jah";
        byte[] bytes = readAll(path);
        ZipArchive a = open(path);
        ZipArchiveEntry[] entries = a.entries;
        for (int i = 0; i < entries.length; i++) {
            ZipArchiveEntry e = entries[i];
            int at = e.localHeaderOffset;
            boolean bare = true;
            for (int k = 10; k < 30; k++) {
                bare &= bytes[at + k] == 0;
            }
            System.out.println("  jah " + e.name + " method " + e.method + " size " + e.size + " bare " + bare);
        }
        a.close();
    }

    static byte[] readAll(String path) throws IOException {
        InputStream in = AmsStorage.openInput(path);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        AmsStorage.copyStream(in, out);
        in.close();
        return out.toByteArray();
    }

    // A request made inside the runtime names device paths: the host's
    // file is not found there, the device's copy is.
    static void devicePaths() throws IOException {
        String[] urls = {"file://" + hostRoot + "one.jad", "file:///three.jad"};
        for (int i = 0; i < urls.length; i++) {
            InstallRequest r = new InstallRequest(urls[i], true, 0);
            r.devicePaths = true;
            try {
                boolean done = Installer.getInstance().install(r);
                System.out.println("device path " + relative(urls[i]) + ": installed " + done + " as " + r.storageName
                        + " from " + r.jarUrl);
            } catch (InstallException e) {
                System.out.println("device path " + relative(urls[i]) + ": reason " + e.reason);
            }
            Installer.getInstance().cleanup(r);
            reports();
        }
    }

    // Without force an update stops at its question; install again goes on.
    static void updates() throws IOException {
        installForced("v1.jad");
        String[][] steps = {{"v2.jad", "go"}, {"v2.jad", "refuse"}, {"v1.jad", "refuse"}};
        for (int i = 0; i < steps.length; i++) {
            InstallRequest r = new InstallRequest(url(steps[i][0]), false, 0);
            Installer installer = Installer.getInstance();
            boolean done = installer.install(r);
            InstallException q = r.question;
            System.out.println(steps[i][0] + ": stopped " + !done + " at " + q.reason + " (" + q.detail + " -> "
                    + q.detail2 + ") step " + r.step);
            r.cancelled = steps[i][1].equals("refuse");
            done = installer.install(r);
            installer.cleanup(r);
            System.out.println("  again: installed " + done + ", reports " + reports());
            SuiteEntry e = SuiteRegistry.find(r.storageName);
            System.out.println("  installed version " + new InstalledSuite(e, null).getAttribute("MIDlet-Version")
                    + ", files " + files(r.storageName));
        }
    }

    // A listener hears each question and the progress; one that picks no
    // folder cancels the installation.
    static void withListener(final boolean pickFolder) throws IOException {
        final StringBuffer calls = new StringBuffer();
        InstallRequest r = new InstallRequest(url("one.jad"), false, 0);
        r.listener = new InstallListener() {
            String last = "";

            void call(String name) {
                if (!name.equals(last)) {
                    calls.append(calls.length() == 0 ? "" : " ").append(name);
                }
                last = name;
            }

            public void storeStarted() {
                call("storeStarted");
            }

            public void confirmSuiteInfo(Object p) {
                call("confirmSuiteInfo");
            }

            public void reconfirmSuiteInfo(Object p) {
                call("reconfirmSuiteInfo");
            }

            public void confirmAuthenticity(Object request) {
                call("confirmAuthenticity");
            }

            public boolean keepRecordStores() {
                call("keepRecordStores");
                return true;
            }

            public void showNotice(String t, int k) {
                call("showNotice");
            }

            public Object chooseFolder() {
                call("chooseFolder");
                return pickFolder ? SuiteRegistry.root : null;
            }

            public void installCancelled() {
                call("installCancelled");
            }

            public void dismissPrompt() {
                call("dismissPrompt");
            }

            public boolean downloadProgress(int percent) {
                call("downloadProgress");
                return true;
            }

            public boolean compileStatus(int id, boolean starting) {
                call("compileStatus " + id);
                return true;
            }
        };
        Installer installer = Installer.getInstance();
        boolean done = installer.install(r);
        installer.cleanup(r);
        System.out.println("listener, folder " + (pickFolder ? "root" : "none") + ": installed " + done + ", calls "
                + calls + ", reports " + reports());
    }

    // Undelivered reports wait, each under the storage name of its suite,
    // which is what a run of that suite retries.
    static void pendingReports() {
        Vector list = InstallNotification.pending;
        for (int i = 0; list != null && i < list.size(); i++) {
            InstallNotification n = (InstallNotification) list.elementAt(i);
            System.out.println("pending \"" + n.key + "\" " + n.body + " to " + n.url + " retries " + n.retriesLeft);
        }
    }

    static void removal(SuiteEntry one) throws IOException {
        String neighbour = AmsStorage.path(one.storageName.substring(0, one.storageName.length() - 1) + "0_x");
        OutputStream out = AmsStorage.openOutput(neighbour);
        out.close();
        Installer.getInstance().remove(one.storageName);
        System.out.println("removed " + one.storageName + ": entry " + SuiteRegistry.find(one.storageName)
                + ", files " + files(one.storageName) + ", neighbour kept " + AmsStorage.exists(neighbour)
                + ", reports " + reports());
    }
}
