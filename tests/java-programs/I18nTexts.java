import com.vylo.util.I18nText;

// Texts by group and id from the language module in the home (the fixture
// I18nTexts.home), with argument substitution; missing texts show
// "<unknown>", missing arguments "???".
public class I18nTexts implements Runnable {
    private static String show(String s) {
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= ' ' && c < 0x7f) {
                out.append(c);
            } else {
                out.append("\\u").append(Integer.toHexString(c + 0x10000).substring(1));
            }
        }
        return out.append(']').toString();
    }

    // id, arguments (null: none)
    private static final Object[][] SUBSTITUTIONS = {
        {new Integer(1), new String[] {"3", "7"}},
        {new Integer(1), new String[] {"3"}},
        {new Integer(1), null},
        {new Integer(2), new String[] {"x"}},
        {new Integer(3), new String[] {"x"}},
        {new Integer(4), new String[] {"x"}},
        {new Integer(5), new String[] {null}},
        {new Integer(6), new String[0]},
        {new Integer(7), new String[] {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {new Integer(999), new String[] {"x"}},
    };

    // Lookups with arguments from two threads at once share one buffer.
    static class Racer extends Thread {
        private final String name;
        volatile int wrong;

        Racer(String name) {
            this.name = name;
        }

        public void run() {
            for (int i = 0; i < 300; i++) {
                if (!I18nText.textArgs(1, new String[] {name, "" + i}).equals(name + " of " + i)) {
                    wrong++;
                }
            }
        }
    }

    public void run() {
        for (int i = 0; i < SUBSTITUTIONS.length; i++) {
            int id = ((Integer) SUBSTITUTIONS[i][0]).intValue();
            String[] args = (String[]) SUBSTITUTIONS[i][1];
            System.out.println("text " + id + " args " + (args == null ? "none" : "" + args.length) + ": "
                    + show(I18nText.textArgs(id, args)));
        }
        System.out.println("textArg " + show(I18nText.textArg(5, "au lait")));
        System.out.println("text " + show(I18nText.text(2)) + " missing " + show(I18nText.text(8)));
        System.out.println("uiText " + show(I18nText.uiText(1)) + " registryText " + show(I18nText.registryText(1))
                + " pimText " + show(I18nText.pimText(1)));
        System.out.println("group 5 " + show(I18nText.lookup(5, 1, null)) + ", group 3 "
                + show(I18nText.lookup(3, 1, new String[0])));

        javax.microedition.lcdui.Command same = I18nText.command(2, 2, 4, 1);
        javax.microedition.lcdui.Command two = I18nText.command(2, 5, 7, -3);
        System.out.println("command " + show(same.getLabel()) + " long the same String: "
                + (same.getLongLabel() == same.getLabel()) + ", type " + same.getCommandType() + "; command "
                + show(two.getLabel()) + " long " + show(two.getLongLabel()) + ", type " + two.getCommandType()
                + ", priority " + two.getPriority());
        try {
            I18nText.command(2, 2, 9, 1);
        } catch (IllegalArgumentException e) {
            System.out.println("command of type 9: " + e);
        }

        I18nText first = I18nText.getInstance();
        System.out.println("a start-up instance: " + (first != null));
        I18nText second = new I18nText();
        System.out.println("a new instance replaces it: " + (I18nText.getInstance() == second && second != first));

        Racer a = new Racer("a");
        Racer b = new Racer("b");
        a.start();
        b.start();
        try {
            a.join();
            b.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        System.out.println("concurrent lookups wrong: " + (a.wrong + b.wrong));
    }
}
