package com.vylo.security;

import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.util.I18nText;
import java.io.DataInputStream;
import java.io.IOException;

// The permission states of one suite: one state word per permission and
// per function group, from the domain's built-in row, then the entries of
// "policy.utf" for the domain, then the answers stored in the suite's
// registry entry (one char per permission and per group). No lock: prompts
// are serialised by their caller and the installer works on its own set.
public class PermissionSet extends PermissionTables {
    private final short[] permissionStates = new short[PERMISSION_COUNT];
    private final short[] groupStates = new short[GROUP_COUNT];
    private final String domain;
    private boolean policyLoaded;
    private boolean storedApplied;
    private final char[] permissionChars = new char[PERMISSION_COUNT];
    private final char[] groupChars = new char[GROUP_COUNT];
    // The installer's marks, only between its first request and finishRequests.
    private boolean[] requested;

    // Either string may be null; each fills its char array from the start.
    public PermissionSet(String domain, String permissionChars, String groupChars) {
        this.domain = domain;
        int number = ProtectionDomains.indexOf(domain);
        short[] row = domainRow(domain, number <= ProtectionDomains.UNTRUSTED ? "tckma    " : "trusted");
        for (int g = 0; g < GROUP_COUNT; g++) {
            this.groupChars[g] = 'D';
            groupStates[g] = row[g];
            int[] members = GROUP_MEMBERS[g];
            for (int m = 0; m < members.length; m++) {
                permissionStates[members[m]] = row[g];
                this.permissionChars[members[m]] = 'D';
            }
        }
        copyChars(permissionChars, this.permissionChars);
        copyChars(groupChars, this.groupChars);
        // A set without a domain keeps its row: no policy entry can name it.
        policyLoaded = domain == null;
    }

    private static void copyChars(String from, char[] to) {
        if (from != null) {
            int n = Math.min(from.length(), to.length);
            from.getChars(0, n, to, 0);
        }
    }

    public String getDomain() {
        return domain;
    }

    // The stored chars as the registry entry keeps them ("permissions").
    public String getPermissionChars() {
        ensureLoaded();
        return new String(permissionChars);
    }

    // The stored group chars ("fg_permissions").
    public String getGroupChars() {
        ensureLoaded();
        return new String(groupChars);
    }

    // ------------------------------------------------------------- loading

    private void ensureLoaded() {
        if (!policyLoaded) {
            policyLoaded = true;
            try {
                parsePolicy(SecurityRoots.instance.openPolicy());
            } catch (IOException e) {
                // no readable policy: the built-in row stands
            }
        }
        if (!storedApplied) {
            storedApplied = true;
            applyStoredChars(permissionChars, permissionStates);
            applyStoredChars(groupChars, groupStates);
        }
    }

    // Lines of the policy text, one writeUTF string each: "modes:domain"
    // headers, and tab-indented entries naming a group, a permission, a
    // permission prefix ending '*', or "*" for everything.
    protected void parsePolicy(DataInputStream in) {
        String modes = null;
        String current = null;
        try {
            while (true) {
                String line;
                try {
                    line = in.readUTF();
                } catch (IOException e) {
                    break;
                }
                String t = line.trim();
                if (t.length() == 0 || t.startsWith("#")) {
                    continue;
                }
                if (line.charAt(0) != '\t') {
                    int colon = t.indexOf(':');
                    if (colon >= 0) {
                        modes = t.substring(0, colon);
                        current = t.substring(colon + 1);
                    }
                    continue;
                }
                if (current == null || !current.equals(domain)) {
                    continue;
                }
                int state = policyState(modes);
                if (state >= 0) {
                    applyPolicyEntry(t, state);
                }
            }
        } finally {
            try {
                in.close();
            } catch (IOException e) {
                // nothing more is read
            }
        }
    }

    // The state a header's modes give its entries, -1 for modes that are
    // neither 'M', 'X' nor "options(default)".
    static int policyState(String modes) {
        if (modes.indexOf('M') >= 0) {
            return MANDATORY;
        }
        if (modes.indexOf('X') >= 0) {
            return EXCLUDED;
        }
        int open = modes.indexOf('(');
        if (open < 0 || modes.indexOf(')') < 0) {
            return -1;
        }
        String options = modes.substring(0, open);
        int state = UNDECIDED;
        if (options.indexOf('A') >= 0) {
            state |= ALLOW_ALWAYS;
        }
        if (options.indexOf('N') >= 0) {
            state |= ALLOW_NO;
        }
        if (options.indexOf('S') >= 0) {
            state |= ALLOW_SESSION_YES;
        }
        if (options.indexOf('s') >= 0) {
            state |= ALLOW_SESSION_NO;
        }
        if (options.indexOf('O') >= 0) {
            state |= ALLOW_ONCE_YES;
        }
        if (options.indexOf('o') >= 0) {
            state |= ALLOW_ONCE_NO;
        }
        char c = open + 1 < modes.length() ? modes.charAt(open + 1) : 'N';
        return state | modeOfChar(c);
    }

    private static int modeOfChar(char c) {
        switch (c) {
            case 'A':
                return MODE_YES_ALWAYS;
            case 'S':
                return MODE_YES_SESSION;
            case 'O':
                return MODE_YES_ONCE;
            case 'o':
                return MODE_NO_ONCE;
            case 's':
                return MODE_NO_SESSION;
            default:
                return MODE_NO;
        }
    }

    protected void applyPolicyEntry(String name, int state) {
        boolean all = name.equals("*");
        for (int g = 0; g < GROUP_COUNT; g++) {
            if (all || GROUP_NAMES[g].equals(name)) {
                groupStates[g] = (short) state;
                int[] members = GROUP_MEMBERS[g];
                for (int m = 0; m < members.length; m++) {
                    permissionStates[members[m]] = (short) state;
                }
            }
        }
        int star = name.indexOf('*');
        String prefix = star < 0 ? null : name.substring(0, star);
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (prefix == null ? PERMISSIONS[i].equals(name) : PERMISSIONS[i].startsWith(prefix)) {
                permissionStates[i] = (short) state;
            }
        }
    }

    // A stored 'A' or 'N' counts only where the state offers that answer;
    // otherwise the char goes back to 'D' and the policy state stands.
    protected static void applyStoredChars(char[] chars, short[] states) {
        for (int i = 0; i < chars.length; i++) {
            int state = states[i] & 0xFFFF;
            switch (chars[i]) {
                case 'A':
                    if ((state & ALLOW_ALWAYS) != 0) {
                        states[i] = (short) ((state & KEEP_MASK) + MODE_YES_ALWAYS);
                    } else {
                        chars[i] = 'D';
                    }
                    break;
                case 'N':
                    if ((state & ALLOW_NO) != 0) {
                        states[i] = (short) (state & KEEP_MASK);
                    } else {
                        chars[i] = 'D';
                    }
                    break;
                case 'M':
                    states[i] = (short) MANDATORY;
                    break;
                case 'X':
                    states[i] = (short) EXCLUDED;
                    break;
                case 'D':
                case 'P':
                case 'S':
                case 's':
                    break;
                default:
                    states[i] = (short) (state & KEEP_MASK);
                    break;
            }
        }
    }

    // -------------------------------------------------------------- lookups

    public static int indexOf(String name) {
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (PERMISSIONS[i].equals(name)) {
                return i;
            }
        }
        throw new SecurityException("Permission " + name + " is unknown");
    }

    public static int groupOf(int index) {
        for (int g = 0; g < GROUP_COUNT; g++) {
            int[] members = GROUP_MEMBERS[g];
            for (int m = 0; m < members.length; m++) {
                if (members[m] == index) {
                    return g;
                }
            }
        }
        throw new SecurityException("unknown permission");
    }

    // The group of a permission name or of a group's label text.
    public static int groupIndexOf(String text) {
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (PERMISSIONS[i].equals(text)) {
                return groupOf(i);
            }
        }
        for (int g = 0; g < GROUP_COUNT; g++) {
            if (I18nText.text(GROUP_LABELS[g]).equals(text)) {
                return g;
            }
        }
        throw new SecurityException("unknown permission");
    }

    public static int groupCount() {
        return GROUP_COUNT;
    }

    // The state word of a permission, 0..0xFFFF.
    public int getState(String name) {
        int i = indexOf(name);
        ensureLoaded();
        return permissionStates[i] & 0xFFFF;
    }

    public int getGroupState(int group) {
        checkGroup(group);
        ensureLoaded();
        return groupStates[group] & 0xFFFF;
    }

    private static void checkGroup(int group) {
        if (group < 0 || group >= GROUP_COUNT) {
            throw new SecurityException("unknown permission");
        }
    }

    // 1 allowed without asking, 0 ask the user; a decided denial throws.
    public static int decide(int state) {
        state &= 0xFFFF;
        if ((state & UNDECIDED) == 0) {
            if ((state & MODE_MASK) >= MODE_YES_ONCE) {
                return 1;
            }
            throw new SecurityException("Operation not permitted");
        }
        int options = state & ~MODE_MASK;
        if (options == (UNDECIDED | ALLOW_ALWAYS)) {
            return 1;
        }
        if (options == (UNDECIDED | ALLOW_NO)) {
            throw new SecurityException("Operation never permitted");
        }
        return 0;
    }

    // ------------------------------------------------ installer's requests

    // -1 the domain only ever refuses, 1 it only ever allows, 0 otherwise.
    public int request(String name) {
        int i;
        try {
            i = indexOf(name);
        } catch (SecurityException e) {
            return -1;
        }
        if (requested == null) {
            requested = new boolean[PERMISSION_COUNT];
        }
        requested[i] = true;
        ensureLoaded();
        int options = permissionStates[i] & KEEP_MASK;
        if (options == ALLOW_NO) {
            return -1;
        }
        return options == ALLOW_ALWAYS ? 1 : 0;
    }

    // Excludes every permission the suite did not request; the chars to store.
    public String finishRequests() {
        ensureLoaded();
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (requested == null || !requested[i]) {
                permissionChars[i] = 'X';
                permissionStates[i] = (short) EXCLUDED;
            }
        }
        requested = null;
        return new String(permissionChars);
    }

    // ----------------------------------------------------------- answers

    // The user's answer for a whole group. One-time answers change nothing
    // here; yes always and no reach the entry, when there is one.
    public void setGroupMode(int group, int mode, SuiteEntry entry) {
        if (group < 0 || group >= GROUP_COUNT) {
            return;
        }
        ensureLoaded();
        if (group == MESSAGING) {
            setMessagingMode(mode, entry);
            return;
        }
        if (mode == MODE_NO_ONCE || mode == MODE_YES_ONCE) {
            return;
        }
        int state = (groupStates[group] & KEEP_MASK) | mode;
        groupStates[group] = (short) state;
        char c = mode == MODE_YES_ALWAYS ? 'A' : mode == MODE_NO ? 'N' : 'D';
        groupChars[group] = c;
        int[] members = GROUP_MEMBERS[group];
        for (int m = 0; m < members.length; m++) {
            int p = members[m];
            if ((permissionStates[p] & FIXED) == 0) {
                permissionStates[p] = (short) state;
                if (entry != null) {
                    permissionChars[p] = c;
                }
            }
        }
        if (entry != null) {
            store(entry);
        }
    }

    // Messaging keeps sending apart: a yes for receiving leaves sending
    // asking. Only lasting answers are stored: a one-time yes gives SMS
    // reading for this set alone, and a session yes is stored as 'S',
    // which loading ignores.
    private void setMessagingMode(int mode, SuiteEntry entry) {
        if (mode == MODE_NO_ONCE) {
            return;
        }
        int groupState = groupStates[MESSAGING] & 0xFFFF;
        int memberState;
        char otherChar;
        char sendChar;
        if (mode == MODE_YES_ONCE) {
            memberState = (groupState & KEEP_MASK) | MODE_YES_ALWAYS;
            otherChar = 0;
            sendChar = 0;
        } else {
            groupState = (groupState & KEEP_MASK) | mode;
            groupStates[MESSAGING] = (short) groupState;
            memberState = groupState;
            switch (mode) {
                case MODE_NO:
                    otherChar = 'N';
                    sendChar = 'N';
                    break;
                case MODE_YES_ALWAYS:
                    otherChar = 'A';
                    sendChar = 'A';
                    break;
                case MODE_YES_SESSION:
                    otherChar = 'S';
                    sendChar = 'S';
                    break;
                case MODE_NO_SESSION:
                    otherChar = 's';
                    sendChar = 's';
                    break;
                default:
                    otherChar = 'D';
                    sendChar = 'D';
                    break;
            }
        }
        int[] members = GROUP_MEMBERS[MESSAGING];
        for (int m = 0; m < members.length; m++) {
            if ((permissionStates[members[m]] & FIXED) == 0) {
                permissionStates[members[m]] = (short) memberState;
            }
        }
        if ((permissionStates[SMS_SEND] & FIXED) == 0) {
            permissionStates[SMS_SEND] = (short) groupState;
        }
        if (entry == null || otherChar == 0) {
            return;
        }
        for (int m = 0; m < members.length; m++) {
            int p = members[m];
            if ((permissionStates[p] & FIXED) == 0) {
                permissionChars[p] = p == SMS_SEND ? sendChar : otherChar;
            }
        }
        store(entry);
    }

    private void store(SuiteEntry entry) {
        entry.permissions = new String(permissionChars);
        entry.groupPermissions = new String(groupChars);
        try {
            SuiteRegistry.save(entry);
        } catch (IOException e) {
            // the answer still holds for this set
        }
    }

    // The settings screen's choice for a group: chars only, states stay.
    // Messaging's "ask" ('D') gives its members 'A', which loading keeps
    // only where the domain offers yes always; sending keeps the choice.
    public void setGroupChar(int group, char c) {
        checkGroup(group);
        ensureLoaded();
        groupChars[group] = c;
        char memberChar = group == MESSAGING && c == 'D' ? 'A' : c;
        int[] members = GROUP_MEMBERS[group];
        for (int m = 0; m < members.length; m++) {
            if ((permissionStates[members[m]] & FIXED) == 0) {
                permissionChars[members[m]] = memberChar;
            }
        }
        if (group == MESSAGING && (permissionStates[SMS_SEND] & FIXED) == 0) {
            permissionChars[SMS_SEND] = c;
        }
    }

    // ---------------------------------------------------------- exclusions

    // The side-b groups of rule's pairs that conflict with group answering
    // c, as bits; their labels are added to buffer.
    long findConflicts(int group, char c, char[] chars, StringBuffer buffer, int rule, int a, int b) {
        int[] pairs = RULE_PAIRS[rule];
        String[] sides = RULE_CHARS[rule];
        long bits = 0;
        for (int p = 0; p < pairs.length; p += 2) {
            int other = pairs[p + b];
            if (pairs[p + a] == group && sides[p + a].indexOf(c) >= 0 && sides[p + b].indexOf(chars[other]) >= 0) {
                if (buffer.length() > 0) {
                    buffer.append(", ");
                }
                buffer.append(groupLabel(other));
                bits |= 1L << other;
            }
        }
        return bits;
    }

    // 0 when group may take c beside the other groups' chars; else the
    // groups in conflict as bits, with bit 31 (refused) or bit 30 (warned),
    // and the warning text in buffer.
    public long checkExclusiveBlanket(int group, char c, char[] chars, StringBuffer buffer) {
        for (int rule = 0; rule < RULE_PAIRS.length; rule++) {
            long bits = findConflicts(group, c, chars, buffer, rule, 0, 1)
                | findConflicts(group, c, chars, buffer, rule, 1, 0);
            if (bits != 0) {
                String list = buffer.toString();
                buffer.setLength(0);
                buffer.append(I18nText.textArg(RULE_TEXTS[rule], list));
                return bits | RULE_BITS[rule];
            }
        }
        return 0;
    }

    // The same for an answer chosen in a prompt: lasting yes answers count
    // as 'S', the others as 'O', and no never conflicts.
    public long checkExclusiveForPrompt(int group, int mode, StringBuffer buffer) {
        char c;
        if (mode == MODE_YES_SESSION || mode == MODE_YES_ALWAYS) {
            c = 'S';
        } else if (mode >= MODE_NO_SESSION && mode <= MODE_YES_ONCE) {
            c = 'O';
        } else {
            return 0;
        }
        ensureLoaded();
        return checkExclusiveBlanket(group, c, groupChars, buffer);
    }

    // --------------------------------------------------------------- texts

    public static String groupLabel(int group) {
        checkGroup(group);
        return I18nText.text(GROUP_LABELS[group]);
    }

    public static String kindLabel(int kind) {
        if (kind < 0 || kind >= KIND_LABELS.length) {
            throw new SecurityException("unknown permission");
        }
        return I18nText.text(KIND_LABELS[kind]);
    }

    // The text of the prompt's answer choice for mode, 0..5.
    public static String modeLabel(int mode) {
        if (mode < 0 || mode >= MODE_LABELS.length) {
            throw new SecurityException("unknown permission");
        }
        return I18nText.text(MODE_LABELS[mode]);
    }

    // "javax.microedition.io.Connector.http" gives "Connector.http".
    public static String shortName(int index) {
        if (index < 0 || index >= PERMISSION_COUNT) {
            throw new SecurityException("unknown permission");
        }
        String name = PERMISSIONS[index];
        int last = name.lastIndexOf('.');
        return name.substring(name.lastIndexOf('.', last - 1) + 1);
    }

    public static String shortName(String name) {
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (PERMISSIONS[i].equals(name)) {
                return shortName(i);
            }
        }
        return "Unknown Permission";
    }

    // The question asked before permission is used: who asks (the signer
    // too for a signed suite), the group and the detail, such as a URL;
    // without a detail the question leaves it out.
    public String promptText(String permission, String suiteName, String detail, String signingInfo) {
        int group = groupIndexOf(permission);
        String head = ProtectionDomains.indexOf(domain) == ProtectionDomains.UNTRUSTED
            ? I18nText.textArg(UNSIGNED_HEAD, suiteName)
            : I18nText.textArgs(SIGNED_HEAD, new String[] {suiteName, signingInfo});
        boolean plain = detail == null || detail.length() == 0;
        int question;
        if (permission.equals(PERMISSIONS[SMS_SEND])) {
            question = plain ? SEND_PLAIN_QUESTION : SEND_QUESTION;
        } else {
            question = (plain ? KIND_PLAIN_QUESTIONS : KIND_QUESTIONS)[groupKinds[group]];
        }
        return I18nText.textArgs(question, new String[] {head, groupLabel(group), detail});
    }

    // The permission a connection name needs ("socket://:80" a server
    // socket); names outside the table fail later as unknown permissions.
    public static String permissionForUrl(String name) {
        int colon = name.indexOf(':');
        if (colon < 0) {
            throw new IllegalArgumentException();
        }
        String lower = name.toLowerCase();
        if (lower.startsWith("socket://:")) {
            return "javax.microedition.io.Connector.serversocket";
        }
        if (lower.startsWith("datagram://:")) {
            return "javax.microedition.io.Connector.datagramreceiver";
        }
        if (lower.startsWith("apdu:")) {
            return lower.indexOf("sat") >= 0 ? "javax.microedition.apdu.sat" : "javax.microedition.apdu.aid";
        }
        if (lower.startsWith("jcrmi:")) {
            return "javax.microedition.jcrmi";
        }
        return "javax.microedition.io.Connector." + lower.substring(0, colon);
    }
}
