import javax.microedition.pim.Contact;

import com.vylo.pim.BinaryFieldValues;
import com.vylo.pim.DateFieldValues;
import com.vylo.pim.IntFieldValues;
import com.vylo.pim.PIMFieldValues;
import com.vylo.pim.StringArrayFieldValues;
import com.vylo.pim.StringFieldValues;

// The per-field value lists of PIM items: limits, growth, index checks,
// string-array checks, shared binary arrays, removal and matching.
public class PimFieldValues implements Runnable {
    public void run() {
        limits();
        removal();
        matching();
    }

    static String describe(Throwable e) {
        String s = e.getClass().getName();
        return s.substring(s.lastIndexOf('.') + 1) + ": " + e.getMessage();
    }

    static String join(String[] a) {
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < a.length; i++) {
            s.append(i == 0 ? "" : " ").append(a[i]);
        }
        return s.append("]").toString();
    }

    static void limits() {
        StringFieldValues one = new StringFieldValues(Contact.NOTE, 1);
        StringFieldValues many = new StringFieldValues(Contact.TEL, Integer.MAX_VALUE);
        for (int i = 0; i < 16; i++) {
            many.add(0, "t" + i);
        }
        StringArrayFieldValues names = new StringArrayFieldValues(Contact.NAME, 2, 5);
        BinaryFieldValues photo = new BinaryFieldValues(Contact.PHOTO, 1);
        String[] cases = {"add to an empty field of one", "second add to a field of one", "set(0) of a full field",
            "seventeenth add to an unlimited field", "get(count)", "remove(-1)", "getAttributes(count)",
            "add of five nulls", "add of four names", "add of null names", "set(0) of four names",
            "add 2 bytes from 1", "set(1) of a field of one value"};
        for (int i = 0; i < cases.length; i++) {
            String result;
            try {
                switch (i) {
                case 0: one.add(8, "a"); result = one.get(0); break;
                case 1: one.add(0, "b"); result = "added"; break;
                case 2: one.set(0, 16, "c"); result = one.get(0) + " attributes " + one.getAttributes(0); break;
                case 3: many.add(4, "t16"); result = many.get(16) + " " + many.getAttributes(16) + ", first " + many.get(0); break;
                case 4: result = one.get(one.count()); break;
                case 5: many.remove(-1); result = "removed"; break;
                case 6: result = "" + one.getAttributes(1); break;
                case 7: names.add(0, new String[5]); result = "added"; break;
                case 8: names.add(0, new String[] {"a", null, null, null}); result = "added"; break;
                case 9: names.add(0, null); result = "added"; break;
                case 10: names.add(0, new String[] {"Smith", null, null, null, null});
                         names.set(0, 0, new String[] {"a", "b", "c", "d"}); result = "set"; break;
                case 11: photo.add(0, new byte[] {1, 2, 3}, 1, 2); result = photo.get(0).length + " bytes from " + photo.get(0)[0]; break;
                default: photo.set(1, 0, new byte[] {1}, 0, 1); result = "set"; break;
                }
            } catch (RuntimeException e) {
                result = describe(e);
            }
            System.out.println(cases[i] + ": " + result);
        }
        photo.get(0)[0] = 9;
        System.out.println("a change to the array got is stored: " + photo.get(0)[0]);
    }

    static void removal() {
        StringFieldValues tel = new StringFieldValues(Contact.TEL, 8);
        String[] numbers = {"1", "2", "3", "4"};
        for (int i = 0; i < numbers.length; i++) {
            tel.add(1 << i, numbers[i]);
        }
        tel.remove(1);
        tel.remove(2);
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < tel.count(); i++) {
            s.append(' ').append(tel.get(i)).append('/').append(tel.getAttributes(i));
        }
        System.out.println("four values less the second and then the third:" + s);
        DateFieldValues dates = new DateFieldValues(Contact.BIRTHDAY, 3);
        dates.add(0, 10L);
        dates.add(0, 20L);
        dates.remove(0);
        System.out.println("dates less the first: " + dates.get(0) + ", count " + dates.count());
    }

    static StringFieldValues strings(String[] values, int[] attributes) {
        StringFieldValues v = new StringFieldValues(Contact.TEL, 8);
        for (int i = 0; i < values.length; i++) {
            v.add(attributes[i], values[i]);
        }
        return v;
    }

    static IntFieldValues ints(int[] values) {
        IntFieldValues v = new IntFieldValues(Contact.CLASS, 8);
        for (int i = 0; i < values.length; i++) {
            v.add(0, values[i]);
        }
        return v;
    }

    static void matching() {
        StringFieldValues alice = strings(new String[] {"Alice Smith"}, new int[] {8 | 128});
        Object[][] cases = {
            {"Alice Smith, smith", alice, strings(new String[] {"smith"}, new int[] {0})},
            {"Alice Smith, an empty value", alice, strings(new String[] {""}, new int[] {0})},
            {"Alice Smith, alice and jones", alice, strings(new String[] {"alice", "jones"}, new int[] {0, 0})},
            {"Alice Smith HOME PREF, ICE HOME", alice, strings(new String[] {"ICE"}, new int[] {8})},
            {"Alice Smith HOME PREF, ICE WORK", alice, strings(new String[] {"ICE"}, new int[] {512})},
            {"ints 1 2, 1", ints(new int[] {1, 2}), ints(new int[] {1})},
            {"ints 1 2, 2", ints(new int[] {1, 2}), ints(new int[] {2})},
            {"ints 1, 1 2", ints(new int[] {1}), ints(new int[] {1, 2})},
        };
        for (int i = 0; i < cases.length; i++) {
            boolean m = ((PIMFieldValues) cases[i][1]).matches((PIMFieldValues) cases[i][2]);
            System.out.println("match " + cases[i][0] + ": " + m);
        }
        StringArrayFieldValues candidate = new StringArrayFieldValues(Contact.NAME, 2, 5);
        candidate.add(0, new String[] {"Smith", "Alice", null, null, null});
        String[][] wanted = {{"smi", null, null, null, null}, {null, "ali", "x", null, null},
            {null, null, null, null, "jr"}};
        for (int i = 0; i < wanted.length; i++) {
            StringArrayFieldValues m = new StringArrayFieldValues(Contact.NAME, 2, 5);
            m.add(0, wanted[i]);
            System.out.println("match name [Smith Alice] with " + join(wanted[i]) + ": " + candidate.matches(m));
        }
        BinaryFieldValues a = new BinaryFieldValues(Contact.PHOTO, 1);
        BinaryFieldValues b = new BinaryFieldValues(Contact.PHOTO, 1);
        a.add(0, new byte[] {1, 2}, 0, 2);
        b.add(0, new byte[] {0, 1, 2}, 1, 2);
        System.out.println("match bytes 1 2 with a copy from another array: " + a.matches(b));
        System.out.println("contains ignoring case (Joanna, ANN), (an, ann), (x, \"\"): "
            + StringFieldValues.containsIgnoreCase("Joanna", "ANN") + " "
            + StringFieldValues.containsIgnoreCase("an", "ann") + " " + StringFieldValues.containsIgnoreCase("x", ""));
    }
}
