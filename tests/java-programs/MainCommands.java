import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

import com.vylo.ams.CommandState;
import com.vylo.ams.InstallException;
import com.vylo.ams.Installer;
import com.vylo.ams.Main;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.vm.VM;

// The application manager's commands against a registry in a fresh home:
// split, listing in both forms (empty too), installs from the host's files
// (a stopped one), suite numbers as "-list" counts them, rename with its
// refusals, the domain override and removals.
public class MainCommands implements Runnable {
    static String hostRoot;

    public void run() {
        try {
            hostRoot = System.getProperty("MainCommands.hostFiles");
            splitTable();
            Installer.startUp();
            list(2);
            install("solo.jad", true);
            install("pair.jad", true);
            install("solo.jad", false);
            list(2);
            list(3);
            suiteNumbers();
            renames();
            SuiteRegistry.init();
            System.out.println("after reloading the registry:");
            list(3);
            domains();
            removals();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
            t.printStackTrace();
        }
    }

    static CommandState newState(int command) {
        CommandState state = new CommandState();
        state.command = command;
        Main.commandState = state;
        return state;
    }

    static void splitTable() {
        String[][] cases = {{"Name, icon.png, Main", "3"}, {" a ,b", "3"}, {"a,b,c,d", "2"}, {"", "1"},
                {"x,,", "3"}};
        for (int i = 0; i < cases.length; i++) {
            String[] pieces = Main.split(cases[i][0], Integer.parseInt(cases[i][1]));
            StringBuffer line = new StringBuffer("split \"" + cases[i][0] + "\" " + cases[i][1] + ":");
            for (int j = 0; j < pieces.length; j++) {
                line.append(pieces[j] == null ? " null" : " [" + pieces[j] + "]");
            }
            System.out.println(line.toString());
        }
    }

    // The console lines of a listing, with the host path of the files and
    // the sizes (which follow the build's code) left out.
    static void list(int command) throws Exception {
        newState(command);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        PrintStream saved = System.out;
        VM.setOut(new PrintStream(bytes));
        try {
            Main.listSuites();
        } finally {
            VM.setOut(saved);
        }
        String text = bytes.toString();
        int at;
        while ((at = text.indexOf(hostRoot)) >= 0) {
            text = text.substring(0, at) + "<files>/" + text.substring(at + hostRoot.length());
        }
        for (int size = text.indexOf("  Size: "); size >= 0; size = text.indexOf("  Size: ", size + 1)) {
            text = text.substring(0, size + 8) + "#" + text.substring(text.indexOf('K', size));
        }
        System.out.print(text);
    }

    static void install(String name, boolean force) {
        CommandState state = newState(5);
        state.url = "file://" + hostRoot + name;
        state.force = force;
        try {
            Main.install(state);
            System.out.println(name + (force ? " forced" : "") + ": status " + state.status + ", storage "
                    + state.storageName + ", next " + state.nextCommand);
        } catch (InstallException e) {
            System.out.println(name + ": status " + state.status + ", " + Main.installFailure(e));
        } catch (Exception e) {
            System.out.println(name + ": " + e);
        }
    }

    // Numbers up to five digits count in "-list" order; a storage name or a
    // longer text stays as it is.
    static void suiteNumbers() {
        for (int n = 0; n <= 3; n++) {
            SuiteEntry e = Main.suiteAt(n);
            System.out.println("suiteAt " + n + ": " + (e == null ? "none" : e.storageName));
        }
        String[] names = {"2", "1", "3", "s0_", "000002", null};
        for (int i = 0; i < names.length; i++) {
            CommandState state = newState(6);
            state.storageName = names[i];
            boolean stop = Main.selectSuite();
            System.out.println("select " + names[i] + ": stop " + stop + ", storage " + state.storageName + ", next "
                    + state.nextCommand);
        }
    }

    static void renames() throws Exception {
        String[][] cases = {{"2.3", "X"}, {"0", "X"}, {"9", "X"}, {"one", "X"}, {"2.x", "X"}, {null, "X"},
                {"2", "Line\nbreak"}, {"2.0", "X"}, {"2.2", "Other"}, {"1", "Alone"}};
        for (int i = 0; i < cases.length; i++) {
            CommandState state = newState(4);
            state.renameTarget = cases[i][0];
            state.midletName = cases[i][1];
            System.out.println("rename " + cases[i][0] + ":");
            Main.rename();
        }
        list(2);
    }

    // A storage name no suite has is not found; "all" takes every suite.
    static void removals() throws Exception {
        String[] names = {"s9_", "all"};
        for (int i = 0; i < names.length; i++) {
            CommandState state = newState(6);
            state.storageName = names[i];
            Main.remove(state);
            System.out.println("remove " + names[i] + ": status " + state.status);
        }
        list(2);
    }

    static void domains() {
        CommandState state = newState(13);
        System.out.println("no domain given: " + Main.domainOverride("own"));
        state.domain = "other";
        System.out.println("domain given: " + Main.domainOverride("own"));
        Main.commandState = null;
        System.out.println("no command state: " + Main.domainOverride("own"));
    }
}
