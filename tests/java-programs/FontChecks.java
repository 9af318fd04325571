import javax.microedition.lcdui.Font;

// Font's cache and checks: the default font and getFont's shared objects,
// the arguments refused, the style tests, and the width natives' checks,
// ranges near 2^31 included.
public class FontChecks implements Runnable {
    private static String values(Font f) {
        return f.getFace() + "/" + f.getStyle() + "/" + f.getSize() + " h" + f.getHeight() + " b"
                + f.getBaselinePosition();
    }

    private static void refused(String what, Runnable r) {
        try {
            r.run();
            System.out.println(what + ": allowed");
        } catch (RuntimeException e) {
            System.out.println(what + ": " + e.getClass().getName());
        }
    }

    private static void getFont(final int face, final int style, final int size) {
        refused("getFont(" + face + ", " + style + ", " + size + ")", new Runnable() {
            public void run() {
                Font.getFont(face, style, size);
            }
        });
    }

    public void run() {
        Font def = Font.getDefaultFont();
        Font first = Font.getFont(0, 0, 0);
        System.out.println("same values " + values(def).equals(values(first)));
        System.out.println("another object " + (first != def));
        System.out.println("second call same " + (Font.getFont(0, 0, 0) == first));
        System.out.println("FONT_INPUT_TEXT default " + (Font.getFont(Font.FONT_INPUT_TEXT) == def));
        System.out.println("FONT_STATIC_TEXT default " + (Font.getFont(Font.FONT_STATIC_TEXT) == def));
        refused("getFont(2)", new Runnable() {
            public void run() {
                Font.getFont(2);
            }
        });
        getFont(0, 3, 0);
        getFont(0, 8, 0);
        getFont(1, 0, 0);
        getFont(0, 0, 4);
        getFont(64, 7, 16);

        Font under = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_UNDERLINED, Font.SIZE_MEDIUM);
        System.out.println("underlined plain " + under.isPlain() + " bold " + under.isBold() + " underlined "
                + under.isUnderlined() + " italic " + under.isItalic());
        Font boldItalic = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD | Font.STYLE_ITALIC, Font.SIZE_LARGE);
        System.out.println("bold italic " + boldItalic.isBold() + " " + boldItalic.isItalic() + " "
                + boldItalic.isPlain());

        int[] sizes = {Font.SIZE_SMALL, Font.SIZE_MEDIUM, Font.SIZE_LARGE};
        int[] faces = {Font.FACE_SYSTEM, Font.FACE_MONOSPACE, Font.FACE_PROPORTIONAL};
        for (int i = 0; i < faces.length; i++) {
            for (int j = 0; j < sizes.length; j++) {
                Font f = Font.getFont(faces[i], Font.STYLE_PLAIN, sizes[j]);
                int w = f.stringWidth("Hello");
                int sum = 0;
                String s = "Hello";
                for (int k = 0; k < s.length(); k++) {
                    sum += f.charWidth(s.charAt(k));
                }
                // The figures themselves are the baked strikes' (checked against their BDF files elsewhere).
                System.out.println(f.getFace() + "/" + f.getSize() + " baseline inside height "
                        + (f.getBaselinePosition() > 0 && f.getBaselinePosition() < f.getHeight()) + " Hello "
                        + (w > 0) + " sum of chars " + (sum == w) + " chars "
                        + (f.charsWidth("xHellox".toCharArray(), 1, 5) == w) + " substring "
                        + (f.substringWidth("xHellox", 1, 5) == w));
            }
        }

        final Font f = def;
        System.out.println("substringWidth(\"abc\", 1, 0) " + f.substringWidth("abc", 1, 0));
        System.out.println("charsWidth(chars, 3, 0) " + f.charsWidth(new char[3], 3, 0));
        refused("charsWidth(null, 0, 0)", new Runnable() {
            public void run() {
                f.charsWidth(null, 0, 0);
            }
        });
        refused("stringWidth(null)", new Runnable() {
            public void run() {
                f.stringWidth(null);
            }
        });
        refused("substringWidth(null, 0, 0)", new Runnable() {
            public void run() {
                f.substringWidth(null, 0, 0);
            }
        });
        refused("charsWidth(chars, 2, 0x7FFFFFFF)", new Runnable() {
            public void run() {
                f.charsWidth(new char[4], 2, 0x7FFFFFFF);
            }
        });
        refused("charsWidth(chars, 0x7FFFFFFF, 2)", new Runnable() {
            public void run() {
                f.charsWidth(new char[4], 0x7FFFFFFF, 2);
            }
        });
        refused("charsWidth(chars, -1, 1)", new Runnable() {
            public void run() {
                f.charsWidth(new char[4], -1, 1);
            }
        });
        refused("substringWidth(\"abc\", 1, 0x7FFFFFFF)", new Runnable() {
            public void run() {
                f.substringWidth("abc", 1, 0x7FFFFFFF);
            }
        });
        refused("substringWidth(\"abc\", 2, 2)", new Runnable() {
            public void run() {
                f.substringWidth("abc", 2, 2);
            }
        });
    }
}
