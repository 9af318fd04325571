package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

// A visual element of a scene: a position, a size and a visibility flag.
public abstract class Layer {
    int x;
    int y;
    int width;
    int height;
    boolean visible;

    Layer(int width, int height) {
        visible = true;
        setWidthImpl(width);
        setHeightImpl(height);
    }

    public void setPosition(int x, int y) {
        this.x = x;
        this.y = y;
    }

    public void move(int dx, int dy) {
        x += dx;
        y += dy;
    }

    public void setVisible(boolean visible) {
        this.visible = visible;
    }

    public abstract void paint(Graphics g);

    void setWidthImpl(int w) {
        if (w < 0) {
            throw new IllegalArgumentException();
        }
        width = w;
    }

    void setHeightImpl(int h) {
        if (h < 0) {
            throw new IllegalArgumentException();
        }
        height = h;
    }

    public final int getX() {
        return x;
    }

    public final int getY() {
        return y;
    }

    public final int getWidth() {
        return width;
    }

    public final int getHeight() {
        return height;
    }

    public final boolean isVisible() {
        return visible;
    }
}
