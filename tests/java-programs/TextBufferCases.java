import com.vylo.midp.lcdui.TextBuffer;

// The text buffer of the editors: insertions at clamped positions, the
// capacity refusing an edit without touching the text, the copy to a new
// size, deletions, replacements, and the numeric and decimal checks.
public class TextBufferCases implements Runnable {
    public void run() {
        inserts();
        copiesAndReplacements();
        deletes();
        validators();
        System.out.println("done");
    }

    private void inserts() {
        // text, capacity, inserted, position
        Object[][] rows = {
            {"xyz", new Integer(10), "ab", new Integer(100)},
            {"xyz", new Integer(10), "ab", new Integer(-3)},
            {"xyz", new Integer(10), "ab", new Integer(1)},
            {"xyz", new Integer(5), "ab", new Integer(3)},   // fills it exactly
            {"xyz", new Integer(4), "ab", new Integer(3)},   // one character too many
            {"xyz", new Integer(10), null, new Integer(0)},
        };
        for (int i = 0; i < rows.length; i++) {
            String text = (String) rows[i][0];
            int capacity = ((Integer) rows[i][1]).intValue();
            String src = (String) rows[i][2];
            int position = ((Integer) rows[i][3]).intValue();
            TextBuffer s = new TextBuffer(text, capacity);
            String result;
            try {
                result = "at " + s.insert(src, position);
            } catch (RuntimeException e) {
                result = e.toString();
            }
            TextBuffer c = new TextBuffer(text, capacity);
            char[] chars = src == null ? null : ("<" + src + ">").toCharArray();
            String charsResult;
            try {
                charsResult = "at " + c.insertChars(chars, 1, src == null ? 0 : src.length(), position);
            } catch (RuntimeException e) {
                charsResult = e.toString();
            }
            System.out.println("insert " + src + " at " + position + " into " + text + "/" + capacity + ": "
                + result + ", " + s.getString() + "; as characters " + charsResult + ", " + c.getString());
        }
        TextBuffer b = new TextBuffer("xyz", 10);
        int[][] ranges = {{-1, 1}, {0, -1}, {2, 3}, {4, 0}};
        for (int i = 0; i < ranges.length; i++) {
            String result;
            try {
                result = "at " + b.insertChars("abcd".toCharArray(), ranges[i][0], ranges[i][1], 0);
            } catch (RuntimeException e) {
                result = e.toString();
            }
            System.out.println("insert characters (" + ranges[i][0] + ", " + ranges[i][1] + ") of abcd: " + result
                + ", " + b.getString());
        }
    }

    private void copiesAndReplacements() {
        TextBuffer hello = new TextBuffer("hello", 5);
        TextBuffer he = new TextBuffer(hello, 2);
        System.out.println("copy of hello to 2: " + he.getString() + "/" + he.getMaxSize()
            + ", to 8: " + new TextBuffer(hello, 8).getString() + "/" + new TextBuffer(hello, 8).getMaxSize());
        System.out.println("hello cut to 3 at construction: " + new TextBuffer("hello", 3).getString()
            + ", null text: [" + new TextBuffer((String) null, 3).getString() + "]");
        String[] texts = {"x", null};
        for (int i = 0; i < texts.length; i++) {
            try {
                new TextBuffer(texts[i], -1);
            } catch (RuntimeException e) {
                System.out.println("capacity -1 with text " + texts[i] + ": " + e);
            }
        }
        try {
            new TextBuffer((TextBuffer) null, 3);
        } catch (NullPointerException e) {
            System.out.println("copy of null: " + e);
        }
        he.setFrom(hello);
        System.out.println("he set from hello: " + he.getString() + ", length " + he.getLength());

        TextBuffer b = new TextBuffer("abc", 4);
        try {
            b.setString("abcde");
        } catch (IllegalArgumentException e) {
            System.out.println("setString of 5 into 4: " + e + ", " + b.getString());
        }
        char[] data = "0123456".toCharArray();
        int[][] ranges = {{-1, 2}, {2, -1}, {5, 3}, {0, 5}};
        for (int i = 0; i < ranges.length; i++) {
            try {
                b.setChars(data, ranges[i][0], ranges[i][1]);
            } catch (RuntimeException e) {
                System.out.println("setChars (" + ranges[i][0] + ", " + ranges[i][1] + ") of 0123456: " + e
                    + ", " + b.getString());
            }
        }
        b.setChars(data, 3, 4);
        System.out.println("setChars (3, 4): " + b.getString());
        char[] out = new char[3];
        try {
            b.getChars(out);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("getChars into 3: " + e);
        }
        out = new char[6];
        System.out.println("getChars into 6: " + b.getChars(out) + " " + new String(out, 0, 4));
        b.setChars(null, 0, 0);
        System.out.print("setChars (null): [" + b.getString() + "]");
        b.setString("ab");
        b.setString(null);
        System.out.println(", setString (null): [" + b.getString() + "]");
    }

    private void deletes() {
        int[][] rows = {{1, 3}, {4, 2}, {-1, 1}, {0, -1}, {5, 0}, {0, 5}};
        for (int i = 0; i < rows.length; i++) {
            TextBuffer b = new TextBuffer("hello", 8);
            String result = "";
            try {
                b.delete(rows[i][0], rows[i][1]);
            } catch (StringIndexOutOfBoundsException e) {
                result = e + ", ";
            }
            System.out.println("delete (" + rows[i][0] + ", " + rows[i][1] + ") of hello: " + result + "["
                + b.getString() + "]");
        }
        // The whole rest of the array moves down: no deleted character stays
        // behind the text's end.
        TextBuffer b = new TextBuffer("hello", 8);
        b.delete(1, 3);
        char[] room = b.getBuffer();
        StringBuffer sb = new StringBuffer();
        for (int i = 0; i < room.length; i++) {
            sb.append(room[i] == 0 ? '.' : room[i]);
        }
        System.out.println("array after delete (1, 3) of hello/8: " + sb);
    }

    private void validators() {
        String[] numeric = {"-12", "-", "1-2", "", "007", "12a", "+1"};
        for (int i = 0; i < numeric.length; i++) {
            char[] c = numeric[i].toCharArray();
            System.out.println("NUMERIC [" + numeric[i] + "] " + TextBuffer.isValidNumeric(c, c.length));
        }
        String[] decimal = {"1.5", "5.", "-.5", ".", "-.", "1.2.3", "", "-", "-1.", "1-2", "1e5"};
        for (int i = 0; i < decimal.length; i++) {
            char[] c = decimal[i].toCharArray();
            System.out.println("DECIMAL [" + decimal[i] + "] " + TextBuffer.isValidDecimal(c, c.length));
        }
        // Only the first length characters count: the rest of a buffer is spare room.
        char[] room = "12x.5.".toCharArray();
        System.out.println("first 2 of 12x.5.: NUMERIC " + TextBuffer.isValidNumeric(room, 2) + ", DECIMAL "
            + TextBuffer.isValidDecimal(room, 2));
    }
}
