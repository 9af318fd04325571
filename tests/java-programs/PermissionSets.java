import com.vylo.ams.SuiteEntry;
import com.vylo.security.PermissionSet;

// Permission sets of the built-in domains and of the domains of the
// "policy.utf" that tests/tools/make_policy_cases.py writes for the run:
// decisions, the installer's requests, stored answers, user answers, the
// exclusion rules, texts and the permissions of connection names. States
// print as four hex digits, groups in their fixed order.
public class PermissionSets implements Runnable {
    static final String HTTP = "javax.microedition.io.Connector.http";
    static final String SOCKET = "javax.microedition.io.Connector.socket";
    static final String COMM = "javax.microedition.io.Connector.comm";
    static final String SMS = "javax.microedition.io.Connector.sms";
    static final String RECEIVE = "javax.wireless.messaging.sms.receive";
    static final String SEND = "javax.wireless.messaging.sms.send";
    static final String[] GROUP_FIRST = {
        "javax.microedition.io.PushRegistry", COMM, SMS, "javax.microedition.media.control.RecordControl",
        "javax.microedition.io.Connector.datagram", "javax.microedition.io.Connector.file.read",
        "javax.microedition.io.Connector.file.write",
    };
    static final int MESSAGING = 2;
    static final int NET_ACCESS = 4;

    static String hex(int state) {
        return Integer.toHexString(state | 0x10000).substring(1);
    }

    static String quoted(String s) {
        return s == null ? "null" : "\"" + s + "\"";
    }

    // decide's answer as a word: yes, ask, or the denial's message.
    static String decision(int state) {
        try {
            return PermissionSet.decide(state) == 1 ? "yes" : "ask";
        } catch (SecurityException e) {
            return e.getMessage();
        }
    }

    static String withChar(int length, int index, char c) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < length; i++) {
            s.append(i == index ? c : 'D');
        }
        return s.toString();
    }

    static String states(PermissionSet set, String[] names) {
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            int state = set.getState(names[i]);
            line.append(i == 0 ? "" : ", ").append(hex(state)).append(' ').append(decision(state));
        }
        return line.toString();
    }

    static String charsOf(String chars, String[] names) {
        if (chars == null) {
            return "none";
        }
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            s.append(chars.charAt(PermissionSet.indexOf(names[i])));
        }
        return s.toString();
    }

    // Each domain's group states, decided, and the installer's request of
    // the group's first permission.
    static void domainRows() {
        String[] domains = {"manufacturer", "operator", "trusted", "tckma    ", "tckma", "vendorx", null};
        System.out.println("domain rows (state decision request):");
        for (int d = 0; d < domains.length; d++) {
            PermissionSet set = new PermissionSet(domains[d], null, null);
            StringBuffer line = new StringBuffer("  " + quoted(domains[d]) + ":");
            for (int g = 0; g < PermissionSet.groupCount(); g++) {
                int state = set.getGroupState(g);
                line.append(' ').append(hex(state)).append(' ').append(decision(state)).append(' ')
                    .append(set.request(GROUP_FIRST[g])).append(g < 6 ? " |" : "");
            }
            System.out.println(line);
        }
    }

    static void decisions() {
        int[] states = {0x0005, 0x0004, 0x0003, 0x0002, 0x0001, 0x0000, 0x0305, 0x0280, 0x8105, 0x8100, 0x8080,
            0x8083, 0x80FC, 0x809B, 0x8000};
        StringBuffer line = new StringBuffer("decide:");
        for (int i = 0; i < states.length; i++) {
            line.append(i == 0 ? " " : ", ").append(hex(states[i])).append(' ').append(decision(states[i]));
        }
        System.out.println(line);
    }

    static void requests() {
        PermissionSet set = new PermissionSet("trusted", null, null);
        System.out.println("requests in \"trusted\": http " + set.request(HTTP) + ", sms " + set.request(SMS)
            + ", unknown " + set.request("javax.microedition.io.Connector.gopher"));
        System.out.println("  stored: " + set.finishRequests());
        System.out.println("  http, sms, socket, comm: " + states(set, new String[] {HTTP, SMS, SOCKET, COMM}));
        set.setGroupMode(NET_ACCESS, 5, null);
        System.out.println("  after yes always for NetAccess, http and socket: "
            + states(set, new String[] {HTTP, SOCKET}));
        PermissionSet opts = new PermissionSet("opts", null, null);
        System.out.println("requests in \"opts\": comm " + opts.request(COMM) + ", push "
            + opts.request("javax.microedition.io.PushRegistry") + ", http " + opts.request(HTTP));
    }

    static void policies() {
        String[] domains = {"xdom", "mdom", "opts", "tckma", "tckma    ", "elsewhere"};
        System.out.println("policy (groups / permissions by index):");
        for (int d = 0; d < domains.length; d++) {
            PermissionSet set = new PermissionSet(domains[d], null, null);
            StringBuffer line = new StringBuffer("  " + quoted(domains[d]) + ":");
            for (int g = 0; g < PermissionSet.groupCount(); g++) {
                line.append(' ').append(hex(set.getGroupState(g)));
            }
            line.append(" /");
            for (int i = 0; i < 23; i++) {
                line.append(' ').append(hex(set.getState(ALL[i])));
            }
            System.out.println(line);
        }
    }

    static final String[] ALL = {
        "javax.microedition.io.Connector.comm", "javax.microedition.io.Connector.sms",
        "javax.microedition.io.Connector.datagram", "javax.microedition.io.Connector.datagramreceiver",
        "javax.microedition.io.Connector.http", "javax.microedition.io.Connector.https",
        "javax.microedition.io.Connector.file.read", "javax.microedition.io.Connector.file.write",
        "javax.microedition.pim.ContactList.read", "javax.microedition.pim.EventList.read",
        "javax.microedition.pim.ToDoList.read", "javax.microedition.pim.ContactList.write",
        "javax.microedition.pim.EventList.write", "javax.microedition.pim.ToDoList.write",
        "javax.microedition.io.PushRegistry", "javax.wireless.messaging.sms.receive",
        "javax.microedition.media.control.RecordControl", "javax.microedition.io.Connector.rtsp",
        "javax.wireless.messaging.sms.send", "javax.microedition.io.Connector.serversocket",
        "javax.microedition.io.Connector.socket", "javax.microedition.io.Connector.ssl",
        "javax.microedition.media.control.VideoControl.getSnapshot",
    };

    // Stored answers as the registry entry keeps them, one char changed.
    static void storedChars() {
        Object[][] cases = {
            {"trusted", HTTP, "A"},
            {"trusted", SMS, "A"},
            {"trusted", RECEIVE, "A"},
            {"manufacturer", SMS, "A"},
            {"trusted", HTTP, "N"},
            {"manufacturer", HTTP, "N"},
            {"tckma    ", HTTP, "X"},
            {"tckma    ", HTTP, "M"},
            {"trusted", SMS, "S"},
            {"trusted", SMS, "s"},
            {"trusted", HTTP, "P"},
            {"trusted", HTTP, "Q"},
        };
        System.out.println("stored chars (domain permission char: state decision, char kept):");
        for (int i = 0; i < cases.length; i++) {
            String domain = (String) cases[i][0];
            String name = (String) cases[i][1];
            char c = ((String) cases[i][2]).charAt(0);
            PermissionSet set = new PermissionSet(domain, withChar(23, PermissionSet.indexOf(name), c), null);
            int state = set.getState(name);
            System.out.println("  " + quoted(domain) + " " + PermissionSet.shortName(name) + " " + c + ": "
                + hex(state) + " " + decision(state) + ", "
                + set.getPermissionChars().charAt(PermissionSet.indexOf(name)));
        }
        int[] groups = {NET_ACCESS, MESSAGING};
        for (int i = 0; i < groups.length; i++) {
            PermissionSet set = new PermissionSet("trusted", null, withChar(7, groups[i], 'A'));
            System.out.println("  \"trusted\" group " + PermissionSet.groupLabel(groups[i]) + " A: "
                + hex(set.getGroupState(groups[i])) + ", " + set.getGroupChars().charAt(groups[i]));
        }
    }

    // A user's answer in a "trusted" suite: the states for this set, the
    // chars stored in the entry, and what a set made from them decides.
    static void answers() {
        int[][] cases = {
            {MESSAGING, 3}, {MESSAGING, 4}, {MESSAGING, 0}, {MESSAGING, 1}, {MESSAGING, 2},
            {NET_ACCESS, 3}, {NET_ACCESS, 4}, {NET_ACCESS, 5}, {NET_ACCESS, 0},
        };
        String[] messaging = {SMS, RECEIVE, SEND};
        String[] net = {HTTP, SOCKET};
        System.out.println("answers in \"trusted\" (group mode: now / stored / next run):");
        for (int i = 0; i < cases.length; i++) {
            int group = cases[i][0];
            String[] names = group == MESSAGING ? messaging : net;
            PermissionSet set = new PermissionSet("trusted", null, null);
            SuiteEntry entry = new SuiteEntry();
            entry.kind = SuiteEntry.SUITE;
            set.setGroupMode(group, cases[i][1], entry);
            PermissionSet next = new PermissionSet("trusted", entry.permissions, entry.groupPermissions);
            String groupChar = entry.groupPermissions == null ? "" : " " + entry.groupPermissions.charAt(group);
            System.out.println("  " + PermissionSet.groupLabel(group) + " " + cases[i][1] + ": " + states(set, names)
                + " / " + charsOf(entry.permissions, names) + groupChar + " / " + states(next, names));
        }
    }

    // The settings screen's choices change chars only: Messaging's "ask"
    // lets its members keep 'A', which loading drops without bit 8.
    static void settingsChars() {
        Object[][] cases = {
            {new Integer(MESSAGING), "D"}, {new Integer(MESSAGING), "N"}, {new Integer(NET_ACCESS), "A"},
        };
        String[] names = {SMS, RECEIVE, SEND, HTTP};
        System.out.println("settings chars in \"trusted\" (group char: sms receive send http / next run):");
        for (int i = 0; i < cases.length; i++) {
            int group = ((Integer) cases[i][0]).intValue();
            char c = ((String) cases[i][1]).charAt(0);
            PermissionSet set = new PermissionSet("trusted", null, null);
            set.setGroupChar(group, c);
            String chars = set.getPermissionChars();
            PermissionSet next = new PermissionSet("trusted", chars, set.getGroupChars());
            System.out.println("  " + PermissionSet.groupLabel(group) + " " + c + ": " + charsOf(chars, names) + " "
                + set.getGroupChars().charAt(group) + ", " + hex(set.getState(SMS)) + " / " + states(next, names));
        }
    }

    static void exclusions() {
        // group, char, the group chars beside it
        Object[][] cases = {
            {new Integer(0), "A", "DDDDADD"},
            {new Integer(NET_ACCESS), "A", "ADDDDDD"},
            {new Integer(3), "A", "DADDDDD"},
            {new Integer(3), "A", "DAADADD"},
            {new Integer(MESSAGING), "A", "DDDADDD"},
            {new Integer(NET_ACCESS), "A", "ADDADDD"},
            {new Integer(NET_ACCESS), "D", "ADDADDD"},
            {new Integer(NET_ACCESS), "N", "ADDADDD"},
            {new Integer(NET_ACCESS), "A", "DDDDDDD"},
        };
        PermissionSet set = new PermissionSet("trusted", null, null);
        System.out.println("exclusions (group char beside: bits text):");
        for (int i = 0; i < cases.length; i++) {
            int group = ((Integer) cases[i][0]).intValue();
            String c = (String) cases[i][1];
            String beside = (String) cases[i][2];
            StringBuffer buffer = new StringBuffer();
            long bits = set.checkExclusiveBlanket(group, c.charAt(0), beside.toCharArray(), buffer);
            System.out.println("  " + PermissionSet.groupLabel(group) + " " + c + " " + beside + ": "
                + Long.toString(bits, 16) + " " + quoted(buffer.toString()));
        }
        PermissionSet prompted = new PermissionSet("trusted", null, "ADDADDD");
        StringBuffer line = new StringBuffer("  prompt answers for NetAccess beside AppAutoInvocation A:");
        for (int mode = 0; mode <= 5; mode++) {
            StringBuffer buffer = new StringBuffer();
            long bits = prompted.checkExclusiveForPrompt(NET_ACCESS, mode, buffer);
            line.append(" mode ").append(mode).append(": ").append(Long.toString(bits, 16)).append(' ')
                .append(quoted(buffer.toString())).append(mode < 5 ? "," : "");
        }
        System.out.println(line);
    }

    static void urls() {
        String[] names = {"socket://:80", "socket://host:80", "datagram://:5000", "datagram://host:5000",
            "HTTP://Example.com/", "https://example.com", "sms://+358401234567", "file:///root1/a.txt",
            "comm:COM0;baudrate=9600", "apdu:0;target=SAT", "apdu:0;target=A0.0.0.67.4.7.1F.3.2C.3",
            "jcrmi:0;aid=A0.0.0.67.4.7.1F.3.2C.3", "nocolon"};
        PermissionSet set = new PermissionSet("manufacturer", null, null);
        System.out.println("connection permissions:");
        for (int i = 0; i < names.length; i++) {
            String line = "  " + names[i] + " ->";
            try {
                String permission = PermissionSet.permissionForUrl(names[i]);
                line += " " + permission;
                set.getState(permission);
            } catch (RuntimeException e) {
                line += " " + e;
            }
            System.out.println(line);
        }
    }

    static void texts() {
        StringBuffer modes = new StringBuffer("mode labels:");
        for (int mode = 0; mode <= 5; mode++) {
            modes.append(' ').append(mode).append(' ').append(quoted(PermissionSet.modeLabel(mode)));
        }
        System.out.println(modes);
        StringBuffer kinds = new StringBuffer("question kinds:");
        for (int kind = 0; kind <= 5; kind++) {
            kinds.append(' ').append(kind).append(' ').append(quoted(PermissionSet.kindLabel(kind)));
        }
        System.out.println(kinds);
        StringBuffer groups = new StringBuffer("groups:");
        for (int g = 0; g < PermissionSet.groupCount(); g++) {
            String label = PermissionSet.groupLabel(g);
            groups.append(' ').append(g).append(' ').append(quoted(label)).append(" (")
                .append(PermissionSet.groupIndexOf(label)).append(')');
        }
        System.out.println(groups);
        System.out.println("short names: " + PermissionSet.shortName(4) + ", " + PermissionSet.shortName(ALL[6]) + ", "
            + PermissionSet.shortName(ALL[22]) + ", " + PermissionSet.shortName("javax.nothing"));
        String[] failing = {"groupLabel 7", "groupIndexOf", "getState", "groupOf 23"};
        for (int i = 0; i < failing.length; i++) {
            try {
                if (i == 0) {
                    PermissionSet.groupLabel(7);
                } else if (i == 1) {
                    PermissionSet.groupIndexOf("Nothing");
                } else if (i == 2) {
                    new PermissionSet("trusted", null, null).getState("javax.nothing");
                } else {
                    PermissionSet.groupOf(23);
                }
                System.out.println(failing[i] + ": no exception");
            } catch (SecurityException e) {
                System.out.println(failing[i] + ": " + e.getMessage());
            }
        }
        PermissionSet unsigned = new PermissionSet("tckma    ", null, null);
        PermissionSet signed = new PermissionSet("trusted", null, null);
        // Each question kind with its detail and without one: the question
        // leaves out a detail that is empty.
        String[][] questions = {
            {HTTP, "http://example.com/"}, {HTTP, ""},
            {SEND, "+358401234567"}, {SEND, ""},
            {RECEIVE, "sms://:5432"}, {RECEIVE, ""},
            {COMM, "comm:COM0"}, {COMM, ""},
            {"javax.microedition.media.control.RecordControl", "capture://audio"},
            {"javax.microedition.media.control.RecordControl", ""},
            {"javax.microedition.io.PushRegistry", "socket://:5433"}, {"javax.microedition.io.PushRegistry", ""},
            {"javax.microedition.pim.ContactList.read", "Contacts"}, {"javax.microedition.pim.ContactList.read", ""},
            {"javax.microedition.pim.ToDoList.write", "To do"}, {"javax.microedition.pim.ToDoList.write", ""},
        };
        for (int i = 0; i < questions.length; i++) {
            PermissionSet asker = i < 2 ? unsigned : signed;
            System.out.println(asker.promptText(questions[i][0], "Worm", questions[i][1], "CN=Signer"));
        }
    }

    public void run() {
        try {
            domainRows();
            decisions();
            requests();
            policies();
            storedChars();
            answers();
            settingsChars();
            exclusions();
            urls();
            texts();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
            t.printStackTrace();
        }
    }
}
