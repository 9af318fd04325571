package javax.microedition.lcdui;

// A blank image drawn into through its Graphics contexts.
final class MutableImage extends Image {
    // Null, or one byte per pixel for an image made with transparency
    // (DirectUtils); at the offset of the immutable images' plane, since
    // the image natives find both there.
    byte[] alpha;

    MutableImage() {
    }

    void initMutable(int w, int h) {
        width = w;
        height = h;
        mutableNative(this, w, h);
    }

    public Graphics getGraphics() {
        return new SyncGraphics(this);
    }

    public boolean isMutable() {
        return true;
    }
}
