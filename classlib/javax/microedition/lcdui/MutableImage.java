package javax.microedition.lcdui;

// A blank image drawn into through its Graphics contexts.
final class MutableImage extends Image {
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
