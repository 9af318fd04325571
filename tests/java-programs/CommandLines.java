import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;

// The command state: command lines and the fields they give, the MIDlet a
// state chooses, and the restart record of a fully set state compared with
// the bytes the host JVM's DataOutputStream wrote for the same values.
public class CommandLines implements Runnable {
    static SuiteEntry games;
    static SuiteEntry suite;

    public void run() {
        try {
            registry();
            commandLines();
            midletChoice();
            restartRecord();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    // A folder "Games" (text id 7) holding the suite Game of Acme, s5_, with two MIDlets.
    static void registry() {
        SuiteRegistry.root = SuiteRegistry.newRoot();
        games = new SuiteEntry();
        games.kind = SuiteEntry.FOLDER;
        games.name = "Games";
        games.nameId = 7;
        SuiteRegistry.appendChild(games, SuiteRegistry.root);
        suite = SuiteRegistry.findSuite(games, "s5_", true);
        suite.name = "Game";
        suite.realName = "Game";
        suite.vendor = "Acme";
        midlet("First", "demo.First");
        midlet("Second", "demo.Second");
    }

    static void midlet(String name, String className) {
        SuiteEntry m = new SuiteEntry();
        m.kind = SuiteEntry.MIDLET;
        m.name = name;
        m.className = className;
        SuiteRegistry.appendChild(m, suite);
        m.midletNumber = suite.childCount;
    }

    static final String[][] LINES = {
        {"-run"},
        {"-run", "-select"},
        {"-run", "12"},
        {"-run", "s3_"},
        {"-run", "007", "-midletNum", "2"},
        {"-preinstall", "file:///c/pre/", "-ginstall", "http://x.example/a.jad"},
        {"-preinstall", "c/pre/", "-dontdelete"},
        {"-ginstall", "http://x.example/a.jad", "-ginstall"},
        {"-midletNum", "x"},
        {"-midletNum", "-1"},
        {"-frobnicate", "-force", "--force", "-Force"},
        {"-rename", "1.2"},
        {"-rename", "1.2", "New name"},
        {"-transient", "http://x.example/t.jad"},
        {"-ginstallrun", "http://x.example/g.jad", "-hidden"},
        {"-installrun", "http://x.example/i.jad", "-username", "alice", "-password", "pw", "-jar", "a.jar"},
        {"-install", "http://x.example/i.jad", "-original-jad-url", "http://o.example/", "-memInstall", "-memExec"},
        {"-linstall", "/c/app.jar", "-descriptor", "/c/app.jad", "-manage"},
        {"-remove", "all"},
        {"-list", "-viewPreinstalled"},
        {"-storageNames"},
        {"-idle"},
        {"-select", "-idle"},
        {"-vendor", "Acme", "-suiteName", "Game", "-run", "s9_"},
        {"-vendor", "Acme", "-suiteName", "Other"},
        {"-vendor", "Acme"},
        {"-viewFolder", "Games"},
        {"-viewFolder", "7"},
        {"-viewFolder", "8"},
        {},
    };

    static void commandLines() {
        System.out.println("-- command lines");
        for (int i = 0; i < LINES.length; i++) {
            StringBuffer line = new StringBuffer("[");
            for (int j = 0; j < LINES[i].length; j++) {
                line.append(j == 0 ? "" : " ").append(LINES[i][j]);
            }
            System.out.println(line.append("]").toString());
            CommandState state = new CommandState();
            Main.commandState = state;
            state.parseCommandLine(LINES[i]);
            System.out.println("  " + dump(state));
        }
    }

    static void midletChoice() {
        System.out.println("-- MIDlet choice");
        Object[][] cases = {
            {new Integer(0), null, null},
            {new Integer(2), "demo.First", "First"},
            {new Integer(3), null, null},
            {new Integer(0), "demo.Second", "First"},
            {new Integer(0), "demo.None", "First"},
            {new Integer(0), null, "Second"},
            {new Integer(0), null, "Third"},
        };
        for (int i = 0; i < cases.length; i++) {
            CommandState state = new CommandState();
            state.midletNumber = ((Integer) cases[i][0]).intValue();
            state.midletClassName = (String) cases[i][1];
            state.midletName = (String) cases[i][2];
            SuiteEntry chosen = state.selectMidlet(suite);
            System.out.println("  number " + state.midletNumber + ", class " + state.midletClassName + ", name "
                    + state.midletName + " -> " + (chosen == null ? "null" : chosen.name));
        }
    }

    // Every value set, the credentials and the per-run fields too.
    static CommandState fullySet() {
        CommandState s = new CommandState();
        s.status = 3;
        s.command = 5;
        s.nextCommand = 12;
        s.force = true;
        s.url = "http://example.com/app.jad";
        s.userName = "alice-user-7";
        s.password = "secret-pw-9";
        s.originalJadUrl = "http://example.com/orig.jad";
        s.hidden = true;
        s.storageName = "s7_";
        s.runOnce = true;
        s.reinstall = true;
        s.descriptorPath = "/d/app.jad";
        s.midletName = "Sp\u00e4\u00dfe \u20ac";
        s.midletNumber = 2;
        s.midletClassName = "demo.Main";
        s.select = true;
        s.splashToggle = true;
        s.manage = true;
        s.jarPath = "file:///c/app.jar";
        s.preinstallDir = "/pre";
        s.dontDelete = true;
        s.folder = games;
        s.managerIndex = 4;
        s.domain = "manufacturer";
        s.tckUrl = "http://tck.example/next";
        s.sessionPushGrant = false;
        s.nextSessionPushGrant = true;
        s.reservedText = "kept\u0000text";
        s.allowSpawn = true;
        s.reservedNumber = -2;
        s.renameTarget = "1.2";
        s.memInstall = true;
        s.message = "Hello";
        s.memExec = true;
        return s;
    }

    static void restartRecord() throws IOException {
        System.out.println("-- restart record");
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        fullySet().save(bytes);
        byte[] record = bytes.toByteArray();
        byte[] host = readFile("/host/restart.bin");
        System.out.println("  " + record.length + " bytes, equal to the host JVM's: " + equal(record, host));
        System.out.println("  user name in the record: " + contains(record, "alice-user-7"));
        System.out.println("  password in the record: " + contains(record, "secret-pw-9"));
        CommandState back = new CommandState();
        back.command = 99;
        back.load(new ByteArrayInputStream(record));
        String fields = dump(back);
        StringBuffer lines = new StringBuffer("  read back:");
        int from = 0;
        for (int comma = fields.indexOf(", "); comma >= 0; comma = fields.indexOf(", ", from)) {
            lines.append("\n    ").append(fields.substring(from, comma));
            from = comma + 2;
        }
        System.out.println(lines.append("\n    ").append(fields.substring(from)).toString());
        SuiteRegistry.unlink(games);
        CommandState noFolder = new CommandState();
        noFolder.load(new ByteArrayInputStream(record));
        System.out.println("  folder gone: folder " + noFolder.folder);
        CommandState cut = new CommandState();
        try {
            cut.load(new ByteArrayInputStream(record, 0, record.length - 3));
            System.out.println("  cut short: read");
        } catch (IOException e) {
            System.out.println("  cut short: " + e.getClass().getName() + ", message read " + cut.message);
        }
    }

    static byte[] readFile(String path) throws IOException {
        InputStream in = AmsStorage.openInput(path);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        AmsStorage.copyStream(in, out);
        in.close();
        return out.toByteArray();
    }

    static boolean equal(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static boolean contains(byte[] bytes, String ascii) {
        for (int i = 0; i + ascii.length() <= bytes.length; i++) {
            int j = 0;
            while (j < ascii.length() && bytes[i + j] == ascii.charAt(j)) {
                j++;
            }
            if (j == ascii.length()) {
                return true;
            }
        }
        return false;
    }

    // The fields that differ from a new state's, in field order.
    static String dump(CommandState s) {
        StringBuffer out = new StringBuffer();
        number(out, "status", s.status);
        number(out, "command", s.command);
        number(out, "nextCommand", s.nextCommand);
        flag(out, "force", s.force);
        text(out, "url", s.url);
        text(out, "userName", s.userName);
        text(out, "password", s.password);
        text(out, "originalJadUrl", s.originalJadUrl);
        flag(out, "hidden", s.hidden);
        text(out, "storageName", s.storageName);
        flag(out, "runOnce", s.runOnce);
        flag(out, "reinstall", s.reinstall);
        text(out, "descriptorPath", s.descriptorPath);
        text(out, "midletName", s.midletName);
        number(out, "midletNumber", s.midletNumber);
        text(out, "midletClassName", s.midletClassName);
        flag(out, "select", s.select);
        flag(out, "viewPreinstalled", s.viewPreinstalled);
        flag(out, "splashToggle", s.splashToggle);
        flag(out, "manage", s.manage);
        text(out, "jarPath", s.jarPath);
        text(out, "preinstallDir", s.preinstallDir);
        flag(out, "dontDelete", s.dontDelete);
        text(out, "folder", s.folder == null ? null : s.folder.name);
        number(out, "managerIndex", s.managerIndex);
        text(out, "domain", s.domain);
        text(out, "tckUrl", s.tckUrl);
        flag(out, "sessionPushGrant", s.sessionPushGrant);
        flag(out, "nextSessionPushGrant", s.nextSessionPushGrant);
        text(out, "reservedText", s.reservedText);
        flag(out, "allowSpawn", s.allowSpawn);
        number(out, "reservedNumber", s.reservedNumber);
        text(out, "renameTarget", s.renameTarget);
        flag(out, "memInstall", s.memInstall);
        text(out, "message", s.message);
        flag(out, "memExec", s.memExec);
        return out.length() == 0 ? "(defaults)" : out.toString();
    }

    static void number(StringBuffer out, String name, int value) {
        if (value != 0) {
            separate(out).append(name).append(' ').append(value);
        }
    }

    static void flag(StringBuffer out, String name, boolean value) {
        if (value) {
            separate(out).append(name);
        }
    }

    static void text(StringBuffer out, String name, String value) {
        if (value != null) {
            separate(out).append(name).append(" \"");
            for (int i = 0; i < value.length(); i++) {
                char c = value.charAt(i);
                if (c < ' ' || c > '~') {
                    String hex = Integer.toHexString(c);
                    out.append("\\u").append("0000".substring(hex.length())).append(hex);
                } else {
                    out.append(c);
                }
            }
            out.append('"');
        }
    }

    static StringBuffer separate(StringBuffer out) {
        return out.length() == 0 ? out : out.append(", ");
    }
}
