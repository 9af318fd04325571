package javax.microedition.lcdui;

import java.util.Hashtable;

/**
 * A font by face, style and size, with its height and baseline position.
 * Fonts are shared: getFont keeps each one it makes; the default font is
 * made once and kept apart from them. Glyph widths are measured natively.
 */
public final class Font {
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_MONOSPACE = 32;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int STYLE_PLAIN = 0;
    public static final int STYLE_BOLD = 1;
    public static final int STYLE_ITALIC = 2;
    public static final int STYLE_UNDERLINED = 4;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_LARGE = 16;
    public static final int FONT_STATIC_TEXT = 0;
    public static final int FONT_INPUT_TEXT = 1;

    // The native reads the first three and writes the last two.
    private int face;
    private int style;
    private int size;
    private int baseline;
    private int height;

    private static final Font defaultFont = new Font(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
    private static final Hashtable fonts = new Hashtable(4);

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
        initMetrics(this, face, style, size);
    }

    private static native void initMetrics(Font font, int face, int style, int size);

    public static Font getDefaultFont() {
        return defaultFont;
    }

    public static Font getFont(int fontSpecifier) {
        if (fontSpecifier != FONT_STATIC_TEXT && fontSpecifier != FONT_INPUT_TEXT) {
            throw new IllegalArgumentException();
        }
        return defaultFont;
    }

    public static Font getFont(int face, int style, int size) {
        if (face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL) {
            throw new IllegalArgumentException();
        }
        if ((style & ~(STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED)) != 0) {
            throw new IllegalArgumentException();
        }
        if (size != SIZE_MEDIUM && size != SIZE_SMALL && size != SIZE_LARGE) {
            throw new IllegalArgumentException();
        }
        synchronized (fonts) {
            // Face, style and size occupy disjoint bits.
            Integer key = new Integer(face | style | size);
            Font font = (Font) fonts.get(key);
            if (font == null) {
                font = new Font(face, style, size);
                fonts.put(key, font);
            }
            return font;
        }
    }

    public int getFace() {
        return face;
    }

    public int getStyle() {
        return style;
    }

    public int getSize() {
        return size;
    }

    public boolean isPlain() {
        return style == STYLE_PLAIN;
    }

    public boolean isBold() {
        return (style & STYLE_BOLD) != 0;
    }

    public boolean isItalic() {
        return (style & STYLE_ITALIC) != 0;
    }

    public boolean isUnderlined() {
        return (style & STYLE_UNDERLINED) != 0;
    }

    public int getHeight() {
        return height;
    }

    public int getBaselinePosition() {
        return baseline;
    }

    public native int charWidth(char ch);

    public native int charsWidth(char[] ch, int offset, int length);

    public native int stringWidth(String str);

    public native int substringWidth(String str, int offset, int len);
}
