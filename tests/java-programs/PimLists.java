import java.lang.ref.WeakReference;

import javax.microedition.pim.Contact;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMList;

import com.vylo.ams.PermissionProbe;
import com.vylo.pim.PIMImpl;

// PIM list opening, the list base and the three list kinds over the store:
// argument errors, sharing of open lists, capabilities and labels,
// categories, permission refusals and a list collected while open.
public class PimLists implements Runnable {
    static final PIM pim = PIM.getInstance();

    public void run() {
        try {
            openingErrors();
            sharing();
            capabilities();
            questions();
            categories();
            permissions();
            collected();
        } catch (Exception e) {
            System.out.println("unexpected: " + e);
        }
    }

    static String describe(Throwable e) {
        String s = e.getClass().getName();
        s = s.substring(s.lastIndexOf('.') + 1) + ": " + e.getMessage();
        if (e instanceof PIMException) {
            s += " (reason " + ((PIMException) e).getReason() + ")";
        }
        return s;
    }

    static String ints(int[] values) {
        if (values == null) {
            return "null";
        }
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < values.length; i++) {
            s.append(i == 0 ? "" : " ").append(values[i]);
        }
        return s.append("]").toString();
    }

    static String strings(String[] values) {
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < values.length; i++) {
            s.append(i == 0 ? "" : " ").append(values[i]);
        }
        return s.append("]").toString();
    }

    static String open(int type, int mode, String name) {
        try {
            PIMList list = name == null || name.length() > 0 ? pim.openPIMList(type, mode, name) : pim.openPIMList(type, mode);
            String answer = "opened \"" + list.getName() + "\"";
            list.close();
            return answer;
        } catch (Exception e) {
            return describe(e);
        }
    }

    void openingErrors() {
        System.out.println("opening (type, mode, name):");
        Object[][] cases = {
            {"1 4 default", new int[] {1, 4}, ""}, {"0 1 default", new int[] {0, 1}, ""},
            {"4 1 default", new int[] {4, 1}, ""}, {"1 1 null", new int[] {1, 1}, null},
            {"1 1 Events", new int[] {1, 1}, "Events"}, {"1 1 contacts", new int[] {1, 1}, "contacts"},
            {"1 1 default", new int[] {1, 1}, ""}, {"2 2 Events", new int[] {2, 2}, "Events"},
            {"3 3 Tasks", new int[] {3, 3}, "Tasks"}, {"2 3 Tasks", new int[] {2, 3}, "Tasks"},
        };
        for (int i = 0; i < cases.length; i++) {
            int[] args = (int[]) cases[i][1];
            System.out.println("  " + cases[i][0] + ": " + open(args[0], args[1], (String) cases[i][2]));
        }
        for (int type = 1; type <= 4; type++) {
            try {
                System.out.println("  lists of " + type + ": " + strings(pim.listPIMLists(type)) + ", formats "
                    + strings(pim.supportedSerialFormats(type)));
            } catch (Exception e) {
                System.out.println("  lists of " + type + ": " + describe(e));
            }
        }
        System.out.println("  formats are one array: " + (pim.supportedSerialFormats(2) == pim.supportedSerialFormats(3)));
        byte[][] records = {{}, {0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 1, 'A', 0, 0, 0, 0}};
        for (int i = 0; i < records.length; i++) {
            System.out.println("  name list of " + records[i].length + " bytes: " + strings(PIMImpl.decodeNameList(records[i])));
        }
    }

    void sharing() throws PIMException {
        PIMList first = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        PIMList second = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY, "");
        PIMList byName = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY, "Contacts");
        PIMList writable = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        System.out.println("sharing:");
        System.out.println("  default list twice: one object " + (first == second) + ", by its name " + (first == byName));
        System.out.println("  in another mode: another object " + (first != writable));
        first.close();
        second.close();
        System.out.println("  after two of three closes: " + strings(first.getCategories()));
        byName.close();
        try {
            first.close();
        } catch (PIMException e) {
            System.out.println("  a fourth close: " + describe(e));
        }
        try {
            first.getCategories();
        } catch (PIMException e) {
            System.out.println("  categories of the closed list: " + describe(e));
        }
        System.out.println("  the other mode still open: " + strings(writable.getCategories()));
        writable.close();
        PIMList again = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        System.out.println("  reopened after the last close: a new object " + (again != first));
        again.close();
    }

    void capabilities() throws PIMException {
        System.out.println("capabilities (field: type max label [attributes] [elements]):");
        for (int type = 1; type <= 3; type++) {
            PIMList list = pim.openPIMList(type, PIM.READ_ONLY);
            System.out.println("  " + list.getName() + ":");
            int[] fields = list.getSupportedFields();
            for (int i = 0; i < fields.length; i++) {
                int f = fields[i];
                String line = "    " + f + ": " + list.getFieldDataType(f) + " " + list.maxValues(f) + " "
                    + list.getFieldLabel(f) + " " + ints(list.getSupportedAttributes(f));
                if (type == PIM.CONTACT_LIST && (f == Contact.NAME || f == Contact.ADDR)) {
                    line += " " + ints(list.getSupportedArrayElements(f)) + " size " + list.stringArraySize(f);
                }
                System.out.println(line);
            }
            if (type == PIM.EVENT_LIST) {
                for (int frequency = 16; frequency <= 19; frequency++) {
                    System.out.println("    repeat fields of " + frequency + ": "
                        + ints(((EventList) list).getSupportedRepeatRuleFields(frequency)));
                }
            }
            list.close();
        }
    }

    // One question per row: list type, what is asked, and the answer or its exception.
    void questions() throws PIMException {
        System.out.println("questions:");
        PIMList contacts = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        PIMList events = pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
        PIMList tasks = pim.openPIMList(PIM.TODO_LIST, PIM.READ_ONLY);
        PIMList[] lists = {contacts, events, tasks};
        String[] names = {"contacts", "events", "tasks"};
        for (int row = 0; row < 19; row++) {
            for (int l = 0; l < 3; l++) {
                if (row >= 12 && l > 0 && row != 18) {
                    continue;
                }
                String answer;
                try {
                    answer = ask(lists[l], row);
                } catch (Exception e) {
                    answer = describe(e);
                }
                System.out.println("  " + names[l] + " " + row + ": " + answer);
            }
        }
        contacts.close();
        events.close();
        tasks.close();
    }

    static String ask(PIMList list, int row) {
        switch (row) {
            case 0: return "maxValues(99) " + list.maxValues(99);
            case 1: return "maxValues(107) " + list.maxValues(107);
            case 2: return "maxValues(0x1000000) " + list.maxValues(0x1000000);
            case 3: return "getFieldDataType(0x1000000) " + list.getFieldDataType(0x1000000);
            case 4: return "getFieldLabel(114) " + list.getFieldLabel(114);
            case 5: return "isSupportedField(108) " + list.isSupportedField(108);
            case 6: return "stringArraySize(100) " + list.stringArraySize(100);
            case 7: return "getAttributeLabel(3) " + list.getAttributeLabel(3);
            case 8: return "getAttributeLabel(16) " + list.getAttributeLabel(16);
            case 9: return "getArrayElementLabel(106, 5) " + list.getArrayElementLabel(106, 5);
            case 10: return "getArrayElementLabel(100, 0) " + list.getArrayElementLabel(100, 0);
            case 11: return "getSupportedArrayElements(103) " + ints(list.getSupportedArrayElements(103));
            case 12: return "getAttributeLabel(256) " + list.getAttributeLabel(256);
            case 13: return "getArrayElementLabel(106, 1) " + list.getArrayElementLabel(106, 1);
            case 14: return "getArrayElementLabel(100, 6) " + list.getArrayElementLabel(100, 6);
            case 15: return "getArrayElementLabel(103, 0) " + list.getArrayElementLabel(103, 0);
            case 16: return "isSupportedAttribute(115, 256) " + list.isSupportedAttribute(115, 256);
            case 17: return "isSupportedArrayElement(100, 1) " + list.isSupportedArrayElement(100, 1);
            default:
                if (list instanceof EventList) {
                    return "getSupportedRepeatRuleFields(20) " + ints(((EventList) list).getSupportedRepeatRuleFields(20));
                }
                return "getSupportedAttributes(99) " + ints(list.getSupportedAttributes(99));
        }
    }

    void categories() throws PIMException {
        System.out.println("categories:");
        PIMList readOnly = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        PIMList writeOnly = pim.openPIMList(PIM.EVENT_LIST, PIM.WRITE_ONLY);
        PIMList readWrite = pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
        PIMList[] lists = {readOnly, writeOnly, readWrite};
        String[] names = {"read-only", "write-only", "read-write"};
        for (int l = 0; l < 3; l++) {
            PIMList list = lists[l];
            System.out.println("  " + names[l] + ": max " + list.maxCategories());
            for (int step = 0; step < 6; step++) {
                String answer;
                try {
                    switch (step) {
                        case 0: answer = "getCategories " + strings(list.getCategories()); break;
                        case 1: answer = "isCategory(\"Work\") " + list.isCategory("Work"); break;
                        case 2: list.addCategory("Work"); answer = "addCategory done"; break;
                        case 3: list.deleteCategory("Work", true); answer = "deleteCategory done"; break;
                        case 4: list.renameCategory("Work", null); answer = "renameCategory done"; break;
                        default: answer = "isCategory(null) " + list.isCategory(null); break;
                    }
                } catch (Exception e) {
                    answer = describe(e);
                }
                System.out.println("    " + answer);
            }
            list.close();
            try {
                list.addCategory("Work");
            } catch (Exception e) {
                System.out.println("    closed, addCategory: " + describe(e));
            }
        }
    }

    void permissions() {
        System.out.println("permissions (domain read write: opening read-only, write-only, read-write):");
        String read = "javax.microedition.pim.ContactList.read";
        String write = "javax.microedition.pim.ContactList.write";
        // An untrusted suite's 'D' is a question nobody answers without a
        // run: its message differs from a refusal's, so the last row tells
        // that the read permission is asked first.
        String[] domains = {"trusted", "trusted", "untrusted"};
        char[][] states = {{'A', 'A'}, {'A', 'N'}, {'N', 'D'}};
        for (int i = 0; i < states.length; i++) {
            PermissionProbe.runWith(domains[i], new String[] {read, write}, states[i]);
            StringBuffer line = new StringBuffer("  " + domains[i] + " " + states[i][0] + " " + states[i][1] + ":");
            for (int mode = 1; mode <= 3; mode++) {
                line.append(" ").append(open(PIM.CONTACT_LIST, mode, ""));
            }
            String names;
            try {
                names = strings(pim.listPIMLists(PIM.CONTACT_LIST));
            } catch (SecurityException e) {
                names = describe(e);
            }
            line.append(", names ").append(names);
            System.out.println(line.toString());
        }
        // An open list is asked for again on every opening.
        PermissionProbe.runWith("trusted", new String[] {read, write}, new char[] {'A', 'A'});
        try {
            PIMList list = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            PermissionProbe.runWith("trusted", new String[] {read, write}, new char[] {'A', 'N'});
            System.out.println("  while open, write refused: " + open(PIM.CONTACT_LIST, PIM.READ_WRITE, ""));
            list.close();
        } catch (PIMException e) {
            System.out.println("  " + describe(e));
        }
        PermissionProbe.stop();
    }

    void collected() throws PIMException {
        WeakReference dropped = new WeakReference(pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE));
        for (int i = 0; i < 5 && dropped.get() != null; i++) {
            System.gc();
        }
        System.out.println("collected while open: " + (dropped.get() == null));
        PIMList list = pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        System.out.println("opened again: \"" + list.getName() + "\", " + strings(list.getCategories()));
        list.close();
    }
}
