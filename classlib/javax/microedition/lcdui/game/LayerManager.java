package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

// An ordered list of layers, index 0 on top, painted through a view window.
public class LayerManager {
    private int count;
    private Layer[] layers;
    private int viewX;
    private int viewY;
    private int viewWidth;
    private int viewHeight;

    public LayerManager() {
        layers = new Layer[4];
        setViewWindow(0, 0, Integer.MAX_VALUE, Integer.MAX_VALUE);
    }

    public void append(Layer l) {
        if (l == null) {
            throw new NullPointerException();
        }
        removeHeld(l);
        addAt(l, count);
    }

    public void insert(Layer l, int index) {
        if (l == null) {
            throw new NullPointerException();
        }
        if (indexOf(l) < 0) {
            if (index < 0 || index > count) {
                throw new IndexOutOfBoundsException();
            }
        } else {
            if (index < 0 || index >= count) {
                throw new IndexOutOfBoundsException();
            }
            remove(l);
        }
        addAt(l, index);
    }

    public Layer getLayerAt(int index) {
        if (index < 0 || index >= count) {
            throw new IndexOutOfBoundsException();
        }
        return layers[index];
    }

    public int getSize() {
        return count;
    }

    public void remove(Layer l) {
        if (l == null) {
            throw new NullPointerException();
        }
        removeHeld(l);
    }

    public void paint(Graphics g, int x, int y) {
        if (g == null) {
            throw new NullPointerException();
        }
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipW = g.getClipWidth();
        int clipH = g.getClipHeight();
        g.translate(x - viewX, y - viewY);
        g.clipRect(viewX, viewY, viewWidth, viewHeight);
        for (int i = count - 1; i >= 0; i--) {
            Layer l = layers[i];
            if (l.visible) {
                l.paint(g);
            }
        }
        g.translate(viewX - x, viewY - y);
        g.setClip(clipX, clipY, clipW, clipH);
    }

    public void setViewWindow(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException();
        }
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }

    // Searched from the bottom: the lowest entry is the one a removal finds.
    private int indexOf(Layer l) {
        for (int i = count - 1; i >= 0; i--) {
            if (layers[i] == l) {
                return i;
            }
        }
        return -1;
    }

    private void removeHeld(Layer l) {
        int i = indexOf(l);
        if (i < 0) {
            return;
        }
        System.arraycopy(layers, i + 1, layers, i, count - i - 1);
        count--;
        layers[count] = null;
    }

    private void addAt(Layer l, int index) {
        if (count == layers.length) {
            Layer[] grown = new Layer[count + 4];
            System.arraycopy(layers, 0, grown, 0, count);
            layers = grown;
        }
        System.arraycopy(layers, index, layers, index + 1, count - index);
        layers[index] = l;
        count++;
    }

    // The length of the layer array, for tests of its growth.
    int capacity() {
        return layers.length;
    }
}
