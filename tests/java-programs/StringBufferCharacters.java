// StringBuffer.charAt and append(char) at their edges, as code compiled from
// a JAR does them in place: indices at and past the count inside the
// array's room, negative ones, a null buffer, appends that fill the array
// and grow it, and appends after toString shared the characters.
public class StringBufferCharacters implements Runnable {
    public void run() {
        StringBuffer b = new StringBuffer(4);
        for (char c = 'a'; c < 'a' + 9; c++) {
            b.append(c);
            say("append " + c + ": " + b.length() + " " + b.capacity() + " " + b);
        }
        b.setLength(3);
        int[] indices = {0, 2, 3, 8, 9, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};
        for (int k = 0; k < indices.length; k++) {
            try {
                say("charAt " + indices[k] + ": " + b.charAt(indices[k]));
            } catch (StringIndexOutOfBoundsException e) {
                say("charAt " + indices[k] + ": StringIndexOutOfBoundsException");
            }
        }
        String shared = b.toString();
        b.append('x').append('y');
        b.setLength(1);
        b.append('z');
        say("after sharing: " + shared + " " + b + " " + b.charAt(1));
        // Ints and short literals into a buffer with room, exactly enough
        // room and too little; a shared text keeps its characters.
        StringBuffer t = new StringBuffer(13);
        String before = t.append(Integer.MIN_VALUE).toString();
        t.append(-7).append("ab").append(Integer.MAX_VALUE).append(";").append("xyz").append(0);
        say("ints: " + before + " " + t + " " + t.length() + " " + t.capacity());
        String whole = t.toString();
        t.setLength(2);
        t.append('!').append(12).append("cd");
        say("shared twice: " + before + " " + whole + " " + t.toString() + " " + t.capacity());
        StringBuffer u = new StringBuffer(11);
        u.append(Integer.MIN_VALUE);
        say("exact: " + u + " " + u.capacity());
        u.setLength(0);
        u.append("\u00e9\u4e2d").append(1234567890).append("");
        say("reused: " + (int) u.charAt(0) + " " + (int) u.charAt(1) + " " + u.toString().substring(2) + " "
                + u.length() + " " + u.capacity());
        StringBuffer none = k() > 0 ? null : b;
        try {
            none.append(5);
            say("append int to null returned");
        } catch (NullPointerException e) {
            say("append int to null: NullPointerException");
        }
        try {
            none.append("s");
            say("append literal to null returned");
        } catch (NullPointerException e) {
            say("append literal to null: NullPointerException");
        }
        try {
            none.append('n');
            say("append to null returned");
        } catch (NullPointerException e) {
            say("append to null: NullPointerException");
        }
        try {
            say("toString of null: " + none.toString());
        } catch (NullPointerException e) {
            say("toString of null: NullPointerException");
        }
        try {
            say("charAt of null: " + none.charAt(0));
        } catch (NullPointerException e) {
            say("charAt of null: NullPointerException");
        }
    }

    static int k() {
        return 1;
    }

    static void say(String s) {
        System.out.println(s);
    }

    public static void main(String[] args) {
        new StringBufferCharacters().run();
    }
}
