package javax.microedition.lcdui;

// The size an item of a Form takes in the form window: its label's lines
// above its content, the content measured as the window's controls show
// it. A Spacer is its own size, a StringItem its text, an ImageItem its
// image, a CustomItem what its own methods say; the controls (text and
// date fields, choice groups, gauges) are as large as the window makes
// them. `area` is the width the form gives an item.
final class ItemSizes {
    private static final int FIELD_HEIGHT = 20;    // a TextField's or DateField's window
    private static final int ROW_HEIGHT = 20;      // a ChoiceGroup row
    private static final int FRAME = 2;            // a bordered control's frame, both sides
    private static final int BUTTON_INSETS = 6;    // a BUTTON's push frame, both sides
    private static final int GAUGE_HEIGHT = 16;
    private static final int ACTIVITY_SIDE = 32;   // an indefinite gauge
    private static final int LABEL_GAP = 1;        // between a label and its item

    private ItemSizes() {
    }

    static int width(Item item, boolean preferred, int area) {
        if (item instanceof Spacer) {
            return ((Spacer) item).getMinWidth();
        }
        int content = content(item, preferred, area)[0];
        String label = item.getLabel();
        if (label == null || label.length() == 0) {
            return content;
        }
        return Math.max(content, Math.min(widestLine(labelFont(), label), area));
    }

    static int height(Item item, boolean preferred, int area) {
        if (item instanceof Spacer) {
            return ((Spacer) item).getMinHeight();
        }
        int content = content(item, preferred, area)[1];
        String label = item.getLabel();
        if (label == null || label.length() == 0) {
            return content;
        }
        return wrappedLines(labelFont(), label, area) * labelFont().getHeight() + LABEL_GAP + content;
    }

    // The content's width and height, without the label.
    private static int[] content(Item item, boolean preferred, int area) {
        if (item instanceof StringItem) {
            String text = ((StringItem) item).getText();
            if (text == null || text.length() == 0) {
                return new int[] {0, 0};
            }
            int insets = buttonInsets(item, ((StringItem) item).getAppearanceMode());
            Font f = Font.getDefaultFont();
            return new int[] {Math.min(widestLine(f, text), area - insets) + insets,
                wrappedLines(f, text, area - insets) * f.getHeight() + insets};
        }
        if (item instanceof ImageItem) {
            Image image = ((ImageItem) item).getImage();
            int insets = buttonInsets(item, ((ImageItem) item).getAppearanceMode());
            return image == null ? new int[] {0, 0}
                                 : new int[] {image.getWidth() + insets, image.getHeight() + insets};
        }
        if (item instanceof CustomItem) {
            CustomItem c = (CustomItem) item;
            return preferred ? new int[] {c.getPrefContentWidthTrusted(-1), c.getPrefContentHeightTrusted(-1)}
                             : new int[] {c.getMinContentWidthTrusted(), c.getMinContentHeightTrusted()};
        }
        if (item instanceof Gauge) {
            return ((Gauge) item).getMaxValue() == Gauge.INDEFINITE ? new int[] {ACTIVITY_SIDE, ACTIVITY_SIDE}
                                                                   : new int[] {area * 2 / 3, GAUGE_HEIGHT};
        }
        if (item instanceof TextField || item instanceof DateField) {
            return new int[] {area, FIELD_HEIGHT};
        }
        if (item instanceof ChoiceGroup) {
            ChoiceGroup g = (ChoiceGroup) item;
            return new int[] {area, (g.isPopup() ? 1 : Math.max(1, g.size())) * ROW_HEIGHT + FRAME};
        }
        return new int[] {0, 0};
    }

    // A BUTTON shows its frame only with a command to press.
    private static int buttonInsets(Item item, int mode) {
        return mode == Item.BUTTON && item.getCommandCount() > 0 ? BUTTON_INSETS : 0;
    }

    private static Font labelFont() {
        return Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
    }

    private static int widestLine(Font f, String text) {
        int widest = 0;
        int start = 0;
        while (start <= text.length()) {
            int end = text.indexOf('\n', start);
            if (end < 0) {
                end = text.length();
            }
            widest = Math.max(widest, f.substringWidth(text, start, end - start));
            start = end + 1;
        }
        return widest;
    }

    // Lines of the text broken at line feeds and, where a line grows wider
    // than width, after its last space (else before the overflowing character).
    static int wrappedLines(Font f, String text, int width) {
        int lines = 1;
        int lineWidth = 0;
        int sinceBreak = 0;  // width after the line's last space
        boolean spaceSeen = false;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\n') {
                lines++;
                lineWidth = sinceBreak = 0;
                spaceSeen = false;
                continue;
            }
            int w = f.charWidth(c);
            if (lineWidth > 0 && lineWidth + w > width && c != ' ') {
                lines++;
                lineWidth = spaceSeen ? sinceBreak : 0;
                sinceBreak = lineWidth;
                spaceSeen = false;
            }
            lineWidth += w;
            sinceBreak = c == ' ' ? 0 : sinceBreak + w;
            spaceSeen |= c == ' ';
        }
        return lines;
    }
}
