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
        StringBuffer none = k() > 0 ? null : b;
        try {
            none.append('n');
            say("append to null returned");
        } catch (NullPointerException e) {
            say("append to null: NullPointerException");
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
