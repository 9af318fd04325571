// StringBuffer: growth of the capacity, every edit and its range checks, and
// the Strings made by toString keeping their text while the buffer changes.
public class StringBufferEdits implements Runnable {
    public void run() {
        growth();
        sharing();
        edits();
        failures();
    }

    void growth() {
        StringBuffer b = new StringBuffer();
        say("new " + b.capacity() + " " + b.length());
        b.append("0123456789abcdef");
        say("full " + b.capacity() + " " + b.length());
        b.append('g');
        say("one more " + b.capacity() + " " + b);
        b.append("hijklmnopqrstuvwxyz0123456789");
        say("past 34 " + b.capacity() + " " + b.length());
        StringBuffer e = new StringBuffer();
        e.ensureCapacity(100);
        say("ensure 100 " + e.capacity());
        e.ensureCapacity(5);
        say("ensure 5 " + e.capacity());
        say("from string " + new StringBuffer("abc").capacity() + " " + new StringBuffer(40).capacity() + " "
                + new StringBuffer(0).append('x').capacity());
        StringBuffer s = new StringBuffer();
        s.setLength(40);
        say("setLength 40 " + s.capacity() + " " + s.length() + " " + (int) s.charAt(39));
        StringBuffer big = new StringBuffer(3);
        big.append("a much longer text than three");
        say("append exact " + big.capacity());
    }

    void sharing() {
        StringBuffer b = new StringBuffer("hello");
        String first = b.toString();
        String second = b.toString();
        say("twice " + first + " " + second + " " + first.equals(second));
        b.append(" world");
        String third = b.toString();
        say("append after " + first + " " + third);
        b.setCharAt(0, 'J');
        say("setCharAt after " + first + " " + third + " " + b);
        String fourth = b.toString();
        b.setLength(0);
        b.append("xyz");
        say("setLength 0 after " + fourth + " " + b);
        String fifth = b.toString();
        b.reverse();
        say("reverse after " + fifth + " " + b);
        String sixth = b.toString();
        b.insert(1, "--");
        say("insert after " + sixth + " " + b);
        String seventh = b.toString();
        b.delete(0, 2);
        say("delete after " + seventh + " " + b);
        String eighth = b.toString();
        b.deleteCharAt(0);
        say("deleteCharAt after " + eighth + " " + b);
        String ninth = b.toString();
        b.setLength(1);
        b.append('!');
        say("shorten after " + ninth + " " + b);
        String tenth = b.toString();
        b.setLength(5);
        say("lengthen after " + tenth + " " + b.length() + " " + (int) b.charAt(4));
        StringBuffer c = new StringBuffer("shared");
        String viaCtor = new String(c);
        c.setCharAt(5, 'D');
        say("String(StringBuffer) " + viaCtor + " " + c);
    }

    void edits() {
        StringBuffer b = new StringBuffer();
        b.append((String) null).append(' ').append((Object) null).append(' ').append(true).append(false).append(' ')
                .append(-17).append(' ').append(9876543210L).append(' ').append(new char[] {'c', 'h'})
                .append(new char[] {'x', 'a', 'r', 'y'}, 1, 2).append(new StringBuffer("!"));
        say("appends " + b + " " + b.length());
        StringBuffer i = new StringBuffer("ace");
        i.insert(0, (String) null).insert(5, 'b').insert(7, new char[] {'d'}).insert(i.length(), 42)
                .insert(0, true).insert(0, 7L).insert(0, (Object) "<");
        say("inserts " + i);
        StringBuffer d = new StringBuffer("abcde");
        d.delete(2, 100);
        say("delete to end " + d);
        d = new StringBuffer("abcde");
        d.delete(1, 1).delete(4, 4).delete(0, 2);
        say("delete " + d);
        d = new StringBuffer("abcde");
        d.deleteCharAt(4).deleteCharAt(0);
        say("deleteCharAt " + d);
        StringBuffer r = new StringBuffer("abcd");
        r.reverse();
        StringBuffer r3 = new StringBuffer("abc").reverse();
        say("reverse " + r + " " + r3 + " [" + new StringBuffer().reverse() + "]");
        char[] dst = {'-', '-', '-', '-', '-'};
        new StringBuffer("wxyz").getChars(1, 3, dst, 2);
        say("getChars " + new String(dst));
    }

    void failures() {
        StringBuffer b = new StringBuffer("abcde");
        say("fails " + op(b, 0) + op(b, 1) + op(b, 2) + op(b, 3) + op(b, 4) + op(b, 5) + op(b, 6) + op(b, 7)
                + op(b, 8) + op(b, 9) + op(b, 10) + op(b, 11) + op(b, 12) + " " + b);
    }

    static String op(StringBuffer b, int k) {
        try {
            switch (k) {
                case 0: b.delete(3, 2); break;
                case 1: b.deleteCharAt(b.length()); break;
                case 2: b.deleteCharAt(-1); break;
                case 3: b.charAt(5); break;
                case 4: b.charAt(-1); break;
                case 5: b.setCharAt(5, 'x'); break;
                case 6: b.setLength(-1); break;
                case 7: b.insert(-1, "x"); break;
                case 8: b.insert(6, 'x'); break;
                case 9: b.insert(0, (char[]) null); break;
                case 10: b.append((char[]) null); break;
                case 11: new StringBuffer((String) null); break;
                default: b.delete(-1, 2); break;
            }
            return "-";
        } catch (StringIndexOutOfBoundsException e) {
            return "S";
        } catch (NullPointerException e) {
            return "N";
        }
    }

    static void say(String line) {
        System.out.println(line);
    }
}
