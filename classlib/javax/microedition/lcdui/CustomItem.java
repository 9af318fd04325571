package javax.microedition.lcdui;

// Skeleton: completed with CustomItem; these are the look-and-feel's entries.
public abstract class CustomItem extends Item {
    protected CustomItem(String label) {
        super(label);
    }

    void fireShowNotify() {
    }

    void fireHideNotify() {
    }

    void firePaint(Graphics g, int width, int height) {
    }

    void fireSizeChanged(int width, int height) {
    }

    boolean fireTraverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        return false;
    }

    void fireTraverseOut() {
    }

    void fireKeyPressed(int keyCode) {
    }

    void fireKeyRepeated(int keyCode) {
    }

    void fireKeyReleased(int keyCode) {
    }

    void firePointerPressed(int x, int y) {
    }

    void firePointerDragged(int x, int y) {
    }

    void firePointerReleased(int x, int y) {
    }

    int getMinContentWidthTrusted() {
        return 10;
    }

    int getMinContentHeightTrusted() {
        return 10;
    }

    int getPrefContentWidthTrusted(int height) {
        return 10;
    }

    int getPrefContentHeightTrusted(int width) {
        return 10;
    }
}
