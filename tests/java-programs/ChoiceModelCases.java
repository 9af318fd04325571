package javax.microedition.lcdui;

// The two choice models driven by scripts of operations; after each
// operation the elements are printed with their selection (*) and font (^),
// then the selected index, or the exception the operation raised.
public class ChoiceModelCases implements Runnable {
    private static final Font BOLD = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);

    // {model, operations separated by ";"}
    private static final String[][] CASES = {
        {"exclusive", "append a; append b; append c; delete 0; deleteAll"},
        {"exclusive", "append a; append b; append c; select 1 on; insert 0 x; insert 3 y; insert 5 z"},
        {"exclusive", "append a; append b; append c; select 2 on; delete 2; select 0 on; delete 0; delete 0"},
        {"exclusive", "append a; append b; append c; select 1 on; delete 0; select 1 on; delete 0"},
        {"exclusive", "insert 0 a; append b; select 1 off; flags 01; flags 00; deleteAll; flags -"},
        {"multiple", "append a; append b; append c; flags 101; delete 0; append d; insert 0 e; select 0 on"},
        {"multiple", "append a; append b; append c; select 1 on; select 1 off; select 2 on; deleteAll; append d"},
        {"exclusive", "append a; append b; append c; append d; append e; font 2; delete 0; append f; insert 0 g"},
        {"multiple", "append a; append b; nofont 1; font 0; append c; font 2; nofont 0; delete 2; insert 0 d"},
        {"exclusive", "appendAll abc 2; appendAll abc 3; appendAll ab -"},
        {"exclusive", "append a; delete 1; delete -1; insert 2 b; insert 0 null; set 1 b; set 0 null; fit 3; fit 2"},
        {"multiple", "append a; select 1 on; select -1 on; font 1; flags -; flagsnull; get 0; get 2; getnull"},
    };

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            ChoiceModel m = CASES[i][0].equals("multiple")
                ? (ChoiceModel) new MultipleChoiceModel() : new ExclusiveChoiceModel(Choice.EXCLUSIVE);
            System.out.println("- " + CASES[i][0] + " (type " + m.choiceType + ")");
            String[] ops = split(CASES[i][1], ';');
            for (int j = 0; j < ops.length; j++) {
                String op = ops[j].trim();
                try {
                    String result = apply(m, split(op, ' '));
                    System.out.println(op + result + ": " + state(m));
                } catch (RuntimeException e) {
                    System.out.println(op + ": " + e + ", still " + state(m));
                }
            }
        }
        images();
        System.out.println("done");
    }

    // What the operation answered, when it answers.
    private static String apply(ChoiceModel m, String[] w) {
        String op = w[0];
        if (op.equals("append")) {
            return " -> " + m.append(w[1], null);
        } else if (op.equals("get")) {
            return " -> " + m.getSelectedFlags(new boolean[Integer.parseInt(w[1])]);
        } else if (op.equals("insert")) {
            m.insert(Integer.parseInt(w[1]), text(w[2]), null);
        } else if (op.equals("set")) {
            m.set(Integer.parseInt(w[1]), text(w[2]), null);
        } else if (op.equals("delete")) {
            m.delete(Integer.parseInt(w[1]));
        } else if (op.equals("deleteAll")) {
            m.deleteAll();
        } else if (op.equals("select")) {
            m.setSelectedIndex(Integer.parseInt(w[1]), w[2].equals("on"));
        } else if (op.equals("flags")) {
            m.setSelectedFlags(flags(w[1]));
        } else if (op.equals("flagsnull")) {
            m.setSelectedFlags(null);
        } else if (op.equals("getnull")) {
            m.getSelectedFlags(null);
        } else if (op.equals("font")) {
            m.setFont(Integer.parseInt(w[1]), BOLD);
        } else if (op.equals("nofont")) {
            m.setFont(Integer.parseInt(w[1]), null);
        } else if (op.equals("fit")) {
            m.setFitPolicy(Integer.parseInt(w[1]));
        } else if (op.equals("appendAll")) {
            // strings from the letters of w[1], "-" for no images, else that many
            String[] strings = new String[w[1].length()];
            for (int i = 0; i < strings.length; i++) {
                strings[i] = w[1].substring(i, i + 1);
            }
            m.appendAll(strings, w[2].equals("-") ? null : new Image[Integer.parseInt(w[2])]);
        } else {
            throw new RuntimeException("unknown operation " + op);
        }
        return "";
    }

    // An array one longer than the elements, all true beforehand: a model
    // must clear every slot it does not select. A leftover shows as "!".
    private static String state(ChoiceModel m) {
        int n = m.size();
        boolean[] a = new boolean[n + 1];
        for (int i = 0; i <= n; i++) {
            a[i] = true;
        }
        int count = m.getSelectedFlags(a);
        StringBuffer sb = new StringBuffer("[");
        for (int i = 0; i < n; i++) {
            sb.append(i == 0 ? "" : " ").append(m.getString(i));
            if (a[i] != m.isSelected(i)) {
                sb.append('?');
            }
            if (a[i]) {
                sb.append('*');
            }
            if (m.getFont(i) != null) {
                sb.append('^');
            }
        }
        sb.append("] index ").append(m.getSelectedIndex()).append(", count ").append(count);
        sb.append(", fit ").append(m.getFitPolicy());
        if (a[n]) {
            sb.append(" !");
        }
        return sb.toString();
    }

    private static void images() {
        System.out.println("- images");
        ChoiceModel m = new ExclusiveChoiceModel(Choice.POPUP);
        Image mutable = Image.createImage(4, 4);
        Image immutable = Image.createImage(mutable);
        m.append("m", mutable);
        m.append("i", immutable);
        m.append("n", null);
        for (int i = 0; i < m.size(); i++) {
            Image given = m.getImage(i);
            Image snapshot = m.getSnapshot(i);
            System.out.println(m.getString(i) + ": image as given " + (given == (i == 0 ? mutable : i == 1 ? immutable
                : null)) + ", snapshot " + (snapshot == null ? "none" : (snapshot.isMutable() ? "mutable" : "immutable")
                + (snapshot == given ? ", the image itself" : ", a copy " + snapshot.getWidth() + "x"
                + snapshot.getHeight())));
        }
        Image other = Image.createImage(2, 2);
        m.set(0, "m2", other);
        System.out.println("set: image as given " + (m.getImage(0) == other) + ", new snapshot "
            + m.getSnapshot(0).getWidth() + "x" + m.getSnapshot(0).getHeight());
    }

    private static String text(String w) {
        return w.equals("null") ? null : w;
    }

    private static boolean[] flags(String w) {
        if (w.equals("-")) {
            return new boolean[0];
        }
        boolean[] a = new boolean[w.length()];
        for (int i = 0; i < a.length; i++) {
            a[i] = w.charAt(i) == '1';
        }
        return a;
    }

    private static String[] split(String s, char sep) {
        int n = 1;
        for (int i = 0; i < s.length(); i++) {
            if (s.charAt(i) == sep) {
                n++;
            }
        }
        String[] parts = new String[n];
        int start = 0;
        for (int k = 0; k < n; k++) {
            int end = s.indexOf(sep, start);
            if (end < 0) {
                end = s.length();
            }
            parts[k] = s.substring(start, end);
            start = end + 1;
        }
        return parts;
    }
}
