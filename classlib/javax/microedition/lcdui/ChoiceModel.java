package javax.microedition.lcdui;

import com.vylo.util.ObjectList;

// The elements of a List or ChoiceGroup: strings, images as the application
// gave them, an immutable snapshot of each image, per-element fonts, the fit
// policy and, in the subclasses, the selection. The three lists always have
// one entry per element; fonts is sparse (null until a font is set, and it
// may be shorter or longer than the element count). The owner holds the
// LCDUI lock; the form natives read these fields: keep their order.
abstract class ChoiceModel {
    final int choiceType;
    private int fitPolicy;
    private final ObjectList strings;
    private final ObjectList images;
    private final ObjectList snapshots;
    private Font[] fonts;

    ChoiceModel(int choiceType) {
        this.choiceType = choiceType;
        strings = new ObjectList(10, 0);
        images = new ObjectList(10, 0);
        snapshots = new ObjectList(10, 0);
    }

    // The elements of the owner's constructor; all or nothing for a length
    // mismatch.
    final void appendAll(String[] stringElements, Image[] imageElements) {
        if (stringElements == null) {
            return;
        }
        if (imageElements != null && imageElements.length != stringElements.length) {
            throw new IllegalArgumentException();
        }
        for (int i = 0; i < stringElements.length; i++) {
            append(stringElements[i], imageElements == null ? null : imageElements[i]);
        }
    }

    int append(String s, Image img) {
        if (s == null) {
            throw new NullPointerException();
        }
        strings.addElement(s);
        images.addElement(img);
        snapshots.addElement(snapshotOf(img));
        return strings.size() - 1;
    }

    void delete(int i) {
        checkIndex(i);
        strings.removeElementAt(i);
        images.removeElementAt(i);
        snapshots.removeElementAt(i);
        if (fonts != null && i < fonts.length) {
            System.arraycopy(fonts, i + 1, fonts, i, fonts.length - i - 1);
            fonts[fonts.length - 1] = null;
        }
    }

    void deleteAll() {
        strings.removeAllElements();
        images.removeAllElements();
        snapshots.removeAllElements();
        fonts = null;
    }

    void insert(int i, String s, Image img) {
        if (s == null) {
            throw new NullPointerException();
        }
        if (i < 0 || i > strings.size()) {
            throw new IndexOutOfBoundsException();
        }
        strings.insertElementAt(s, i);
        images.insertElementAt(img, i);
        snapshots.insertElementAt(snapshotOf(img), i);
        if (fonts != null && i < fonts.length) {
            System.arraycopy(fonts, i, fonts, i + 1, fonts.length - i - 1);
            fonts[i] = null;
        }
    }

    // Copies the selection into a (whole length); returns the number selected.
    abstract int doGetSelectedFlags(boolean[] a);

    abstract int getSelectedIndex();

    abstract boolean doIsSelected(int i);

    // Takes a[from..from+count-1] as the flags of those elements.
    abstract void doSetSelectedFlags(boolean[] a, int from, int count);

    abstract void doSetSelectedIndex(int i, boolean on);

    final void set(int i, String s, Image img) {
        if (s == null) {
            throw new NullPointerException();
        }
        checkIndex(i);
        strings.setElementAt(s, i);
        images.setElementAt(img, i);
        snapshots.setElementAt(snapshotOf(img), i);
    }

    final String getString(int i) {
        checkIndex(i);
        return (String) strings.elementAt(i);
    }

    final Image getImage(int i) {
        checkIndex(i);
        return (Image) images.elementAt(i);
    }

    // The copy the look-and-feel shows, immune to later drawing into a
    // mutable image.
    final Image getSnapshot(int i) {
        checkIndex(i);
        return (Image) snapshots.elementAt(i);
    }

    final int size() {
        return strings.size();
    }

    final void setFont(int i, Font f) {
        checkIndex(i);
        if (f == null && (fonts == null || i >= fonts.length)) {
            return;
        }
        int count = strings.size();
        if (fonts == null) {
            fonts = new Font[count];
        } else if (i >= fonts.length) {
            Font[] grown = new Font[count];
            System.arraycopy(fonts, 0, grown, 0, fonts.length);
            fonts = grown;
        }
        fonts[i] = f;
    }

    // Null for the default font.
    final Font getFont(int i) {
        checkIndex(i);
        if (fonts == null || i >= fonts.length) {
            return null;
        }
        return fonts[i];
    }

    final void setFitPolicy(int p) {
        if (p < Choice.TEXT_WRAP_DEFAULT || p > Choice.TEXT_WRAP_OFF) {
            throw new IllegalArgumentException();
        }
        fitPolicy = p;
    }

    final int getFitPolicy() {
        return fitPolicy;
    }

    final int getSelectedFlags(boolean[] a) {
        if (a == null) {
            throw new NullPointerException();
        }
        if (a.length < strings.size()) {
            throw new IllegalArgumentException();
        }
        return doGetSelectedFlags(a);
    }

    final boolean isSelected(int i) {
        checkIndex(i);
        return doIsSelected(i);
    }

    final void setSelectedFlags(boolean[] a) {
        if (a == null) {
            throw new NullPointerException();
        }
        int count = strings.size();
        if (a.length < count) {
            throw new IllegalArgumentException();
        }
        doSetSelectedFlags(a, 0, count);
    }

    final void setSelectedIndex(int i, boolean on) {
        checkIndex(i);
        doSetSelectedIndex(i, on);
    }

    private void checkIndex(int i) {
        if (i < 0 || i >= strings.size()) {
            throw new IndexOutOfBoundsException();
        }
    }

    private static Image snapshotOf(Image img) {
        return img == null ? null : Image.createImage(img);
    }
}
