package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ImageItemListener;
import com.vylo.midp.lcdui.ItemListener;

// A label and an image. The item shows an immutable copy of the image, so
// later drawing into a mutable one does not reach the screen; the shown
// appearance follows the commands as for StringItem. The form natives read
// these fields: keep their order.
public class ImageItem extends Item {
    public static final int LAYOUT_DEFAULT = 0;
    public static final int LAYOUT_LEFT = 1;
    public static final int LAYOUT_RIGHT = 2;
    public static final int LAYOUT_CENTER = 3;
    public static final int LAYOUT_NEWLINE_BEFORE = 0x100;
    public static final int LAYOUT_NEWLINE_AFTER = 0x200;

    private Image image;
    private Image imageCopy;
    private String altText;
    private int appearanceMode;
    private int shownAppearanceMode;

    public ImageItem(String label, Image img, int layout, String altText) {
        this(label, img, layout, altText, PLAIN);
    }

    public ImageItem(String label, Image image, int layout, String altText, int appearanceMode) {
        super(label);
        if ((layout & ~LAYOUT_MASK) != 0) {
            throw new IllegalArgumentException();
        }
        if (appearanceMode < PLAIN || appearanceMode > BUTTON) {
            throw new IllegalArgumentException();
        }
        this.image = image;
        imageCopy = image == null ? null : Image.createImage(image);
        setLayout(layout);  // a new item has no owner: this only stores it
        this.altText = altText;
        this.appearanceMode = appearanceMode;
        shownAppearanceMode = effectiveAppearance(appearanceMode);
    }

    public void setAltText(String text) {
        synchronized (Display.LCDUI_LOCK) {
            altText = text;
            ImageItemListener peer = getImageItemListener();
            if (peer != null) {
                peer.setAltText(this, text);
            }
        }
    }

    public String getAltText() {
        return altText;
    }

    public void setImage(Image img) {
        synchronized (Display.LCDUI_LOCK) {
            setImageImpl(img);
        }
    }

    // An immutable image is its own copy: setting it again changes nothing.
    void setImageImpl(Image img) {
        Image copy = img == null ? null : Image.createImage(img);
        if (copy == imageCopy) {
            return;
        }
        image = img;
        imageCopy = copy;
        ImageItemListener peer = getImageItemListener();
        if (peer != null) {
            peer.setImage(this, copy);
        }
    }

    // The image as the application gave it.
    public Image getImage() {
        return image;
    }

    public int getAppearanceMode() {
        return appearanceMode;
    }

    ImageItemListener getImageItemListener() {
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getImageItemListener() : null;
    }

    public void addCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            addCommandImpl(c);
            updateAppearance();
        }
    }

    public void removeCommand(Command c) {
        if (c == null) {
            return;
        }
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(c);
            updateAppearance();
        }
    }

    ItemListener getItemListener() {
        return getImageItemListener();
    }

    // After each command change, under the LCDUI lock.
    private void updateAppearance() {
        int shown = effectiveAppearance(appearanceMode);
        if (shown == shownAppearanceMode) {
            return;
        }
        shownAppearanceMode = shown;
        ImageItemListener peer = getImageItemListener();
        if (peer != null) {
            peer.appearanceChanged(this, shown);
        }
    }
}
