package javax.microedition.lcdui;

// Skeleton: completed with the simple item kinds.
public class ImageItem extends Item {
    public ImageItem(String label, Image img, int layout, String altText) {
        super(label);
    }
}
