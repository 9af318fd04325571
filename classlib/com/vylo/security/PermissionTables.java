package com.vylo.security;

// The fixed tables of the permission model: the permissions and their
// function groups, the built-in state rows of the protection domains, the
// exclusion rules and the ids of their texts (manager texts, I18nText.text).
public class PermissionTables {
    // Bits of a permission state word (one short per permission and group).
    public static final int MODE_MASK = 0x0007;
    public static final int ALLOW_ONCE_NO = 0x0008;       // 'o'
    public static final int ALLOW_ONCE_YES = 0x0010;      // 'O'
    public static final int ALLOW_SESSION_NO = 0x0020;    // 's'
    public static final int ALLOW_SESSION_YES = 0x0040;   // 'S'
    public static final int ALLOW_NO = 0x0080;            // 'N'
    public static final int ALLOW_ALWAYS = 0x0100;        // 'A'
    public static final int FIXED = 0x0200;
    public static final int UNDECIDED = 0x8000;
    // Everything but the mode and the undecided bit: kept when a mode changes.
    public static final int KEEP_MASK = 0x7FF8;
    public static final int MANDATORY = 0x0305;
    public static final int EXCLUDED = 0x0280;

    // Interaction modes, bits 0-2 of a state.
    public static final int MODE_NO = 0;
    public static final int MODE_NO_SESSION = 1;
    public static final int MODE_NO_ONCE = 2;
    public static final int MODE_YES_ONCE = 3;
    public static final int MODE_YES_SESSION = 4;
    public static final int MODE_YES_ALWAYS = 5;

    // The index of a permission is its place here; stored answer strings
    // keep one char per permission in this order.
    static final String[] PERMISSIONS = {
        "javax.microedition.io.Connector.comm",
        "javax.microedition.io.Connector.sms",
        "javax.microedition.io.Connector.datagram",
        "javax.microedition.io.Connector.datagramreceiver",
        "javax.microedition.io.Connector.http",
        "javax.microedition.io.Connector.https",
        "javax.microedition.io.Connector.file.read",
        "javax.microedition.io.Connector.file.write",
        "javax.microedition.pim.ContactList.read",
        "javax.microedition.pim.EventList.read",
        "javax.microedition.pim.ToDoList.read",
        "javax.microedition.pim.ContactList.write",
        "javax.microedition.pim.EventList.write",
        "javax.microedition.pim.ToDoList.write",
        "javax.microedition.io.PushRegistry",
        "javax.wireless.messaging.sms.receive",
        "javax.microedition.media.control.RecordControl",
        "javax.microedition.io.Connector.rtsp",
        "javax.wireless.messaging.sms.send",
        "javax.microedition.io.Connector.serversocket",
        "javax.microedition.io.Connector.socket",
        "javax.microedition.io.Connector.ssl",
        "javax.microedition.media.control.VideoControl.getSnapshot",
    };
    public static final int PERMISSION_COUNT = 23;
    static final int SMS = 1;
    static final int SMS_RECEIVE = 15;
    static final int SMS_SEND = 18;

    public static final int APP_AUTO_INVOCATION = 0;
    public static final int LOCAL_CONNECTIVITY = 1;
    public static final int MESSAGING = 2;
    public static final int MULTIMEDIA_RECORDING = 3;
    public static final int NET_ACCESS = 4;
    public static final int READ_USER_DATA = 5;
    public static final int WRITE_USER_DATA = 6;
    public static final int GROUP_COUNT = 7;

    static final String[] GROUP_NAMES = {
        "AppAutoInvocation", "LocalConnectivity", "Messaging", "MultimediaRecording", "NetAccess",
        "ReadUserDataAccess", "WriteUserDataAccess",
    };
    static final int[][] GROUP_MEMBERS = {
        {14}, {0}, {1, 15, 18}, {16, 22}, {2, 3, 4, 5, 17, 19, 20, 21}, {6, 8, 9, 10}, {7, 11, 12, 13},
    };
    static final int[] GROUP_LABELS = {288, 289, 287, 290, 286, 350, 329};
    // The question kind of each group: which label and question it is asked with.
    public static final int[] groupKinds = {3, 0, 2, 1, 2, 4, 5};
    static final int[] KIND_LABELS = {150, 293, 149, 151, 351, 330};
    static final int[] KIND_QUESTIONS = {154, 295, 153, 155, 352, 331};
    // The same questions for a use that names no detail (a record control, a push registration).
    static final int[] KIND_PLAIN_QUESTIONS = {161, 162, 163, 164, 165, 166};
    // The text of the answer choice that stands for each mode, 0..5.
    static final int[] MODE_LABELS = {137, 134, 136, 135, 133, 132};

    static final int SEND_QUESTION = 294;
    static final int SEND_PLAIN_QUESTION = 167;
    static final int UNSIGNED_HEAD = 324;
    static final int SIGNED_HEAD = 325;

    // One word per group, in group order.
    private static final String[] DOMAINS = {"manufacturer", "operator", "trusted", "tckma    "};
    private static final short[][] DOMAIN_ROWS = {
        {(short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105,
            (short) 0x8105},
        {(short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105, (short) 0x8105,
            (short) 0x8105},
        {(short) 0x81FC, (short) 0x81E4, (short) 0x809B, (short) 0x81E4, (short) 0x81FC, (short) 0x81FB,
            (short) 0x81FB},
        {(short) 0x80FC, (short) 0x81FC, (short) 0x809B, (short) 0x80FB, (short) 0x80FC, (short) 0x809B,
            (short) 0x809B},
    };

    // Exclusion rules: group pairs whose blanket answers must not coexist,
    // each side with the stored chars that count, the warning text, and the
    // bit the conflict sets in the result.
    static final int[][] RULE_PAIRS = {
        {NET_ACCESS, APP_AUTO_INVOCATION},
        {MESSAGING, MULTIMEDIA_RECORDING, NET_ACCESS, MULTIMEDIA_RECORDING, LOCAL_CONNECTIVITY, MULTIMEDIA_RECORDING},
    };
    static final String[][] RULE_CHARS = {
        {"A", "A"},
        {"A", "A", "A", "A", "A", "A"},
    };
    static final int[] RULE_TEXTS = {292, 291};
    public static final long REFUSED = 0x80000000L;
    public static final long WARNED = 0x40000000L;
    static final long[] RULE_BITS = {REFUSED, WARNED};

    // (root key hash, domain) pairs the root store starts its domain map
    // with. The hashes are build settings; an empty one maps nothing, and
    // none is set by default since no root ships with the runtime.
    public static final String[] builtInRootDomains = {
        RootDomainSettings.TCKTRUSTED_ROOT, "tcktrusted",
        RootDomainSettings.TRUSTED_ROOT, "trusted",
    };

    protected PermissionTables() {
    }

    // The row of the domain named name, else that of fallbackName, else null.
    public static short[] domainRow(String name, String fallbackName) {
        for (int i = 0; i < DOMAINS.length; i++) {
            if (DOMAINS[i].equals(name)) {
                return DOMAIN_ROWS[i];
            }
        }
        for (int i = 0; i < DOMAINS.length; i++) {
            if (DOMAINS[i].equals(fallbackName)) {
                return DOMAIN_ROWS[i];
            }
        }
        return null;
    }
}
