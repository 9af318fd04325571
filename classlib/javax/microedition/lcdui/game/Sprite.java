package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// An animated, transformable layer: equal frames cut from one image, a frame
// sequence, one of eight transforms, a reference pixel that keeps its place
// on the screen, and collision tests by rectangle or by pixel alpha.
public class Sprite extends Layer {
    public static final int TRANS_NONE = 0;
    public static final int TRANS_MIRROR_ROT180 = 1;
    public static final int TRANS_MIRROR = 2;
    public static final int TRANS_ROT180 = 3;
    public static final int TRANS_MIRROR_ROT270 = 4;
    public static final int TRANS_ROT90 = 5;
    public static final int TRANS_ROT270 = 6;
    public static final int TRANS_MIRROR_ROT90 = 7;

    Image image;
    int rawFrameCount;
    int[] frameX;
    int[] frameY;
    int frameWidth;
    int frameHeight;
    int[] frameSequence;
    int sequenceIndex;
    boolean customSequence;
    int referenceX;
    int referenceY;
    int collisionX;
    int collisionY;
    int collisionWidth;
    int collisionHeight;
    int transform;
    int transformedCollisionX;
    int transformedCollisionY;
    int transformedCollisionWidth;
    int transformedCollisionHeight;

    public Sprite(Image image) {
        super(image.getWidth(), image.getHeight());
        initFrames(image, image.getWidth(), image.getHeight());
    }

    public Sprite(Image image, int frameWidth, int frameHeight) {
        super(frameWidth, frameHeight);
        if (frameWidth < 1 || frameHeight < 1) {
            throw new IllegalArgumentException();
        }
        if (image == null) {
            throw new NullPointerException();
        }
        if (image.getWidth() % frameWidth != 0 || image.getHeight() % frameHeight != 0) {
            throw new IllegalArgumentException();
        }
        initFrames(image, frameWidth, frameHeight);
    }

    public Sprite(Sprite s) {
        super(s != null ? s.width : 0, s != null ? s.height : 0);
        if (s == null) {
            throw new NullPointerException();
        }
        image = Image.createImage(s.image);
        rawFrameCount = s.rawFrameCount;
        frameX = new int[rawFrameCount];
        frameY = new int[rawFrameCount];
        System.arraycopy(s.frameX, 0, frameX, 0, rawFrameCount);
        System.arraycopy(s.frameY, 0, frameY, 0, rawFrameCount);
        x = s.x;
        y = s.y;
        referenceX = s.referenceX;
        referenceY = s.referenceY;
        collisionX = s.collisionX;
        collisionY = s.collisionY;
        collisionWidth = s.collisionWidth;
        collisionHeight = s.collisionHeight;
        frameWidth = s.frameWidth;
        frameHeight = s.frameHeight;
        applyTransform(s.transform);
        setVisible(s.visible);
        setFrameSequence(s.frameSequence);
        setFrame(s.sequenceIndex);
        setRefPixelPosition(s.getRefPixelX(), s.getRefPixelY());
    }

    private void initFrames(Image image, int fw, int fh) {
        buildFrames(image, fw, fh, false);
        collisionWidth = fw;
        collisionHeight = fh;
        applyTransform(TRANS_NONE);
    }

    public void defineReferencePixel(int x, int y) {
        referenceX = x;
        referenceY = y;
    }

    public void setRefPixelPosition(int x, int y) {
        this.x = x - getTransformedPtX(referenceX, referenceY, transform);
        this.y = y - getTransformedPtY(referenceX, referenceY, transform);
    }

    public int getRefPixelX() {
        return x + getTransformedPtX(referenceX, referenceY, transform);
    }

    public int getRefPixelY() {
        return y + getTransformedPtY(referenceX, referenceY, transform);
    }

    public void setFrame(int i) {
        if (i < 0 || i >= frameSequence.length) {
            throw new IndexOutOfBoundsException();
        }
        sequenceIndex = i;
    }

    public final int getFrame() {
        return sequenceIndex;
    }

    public int getRawFrameCount() {
        return rawFrameCount;
    }

    public int getFrameSequenceLength() {
        return frameSequence.length;
    }

    public void nextFrame() {
        sequenceIndex = (sequenceIndex + 1) % frameSequence.length;
    }

    public void prevFrame() {
        sequenceIndex = sequenceIndex == 0 ? frameSequence.length - 1 : sequenceIndex - 1;
    }

    public void setFrameSequence(int[] sequence) {
        if (sequence == null) {
            sequenceIndex = 0;
            customSequence = false;
            frameSequence = new int[rawFrameCount];
            for (int i = 0; i < rawFrameCount; i++) {
                frameSequence[i] = i;
            }
            return;
        }
        if (sequence.length < 1) {
            throw new IllegalArgumentException();
        }
        for (int i = 0; i < sequence.length; i++) {
            if (sequence[i] < 0 || sequence[i] >= rawFrameCount) {
                throw new ArrayIndexOutOfBoundsException();
            }
        }
        customSequence = true;
        frameSequence = new int[sequence.length];
        System.arraycopy(sequence, 0, frameSequence, 0, sequence.length);
        sequenceIndex = 0;
    }

    public void setImage(Image img, int fw, int fh) {
        if (fw < 1 || fh < 1) {
            throw new IllegalArgumentException();
        }
        if (img == null) {
            throw new NullPointerException();
        }
        if (img.getWidth() % fw != 0 || img.getHeight() % fh != 0) {
            throw new IllegalArgumentException();
        }
        int n = (img.getWidth() / fw) * (img.getHeight() / fh);
        boolean keepFrame = true;
        if (n < rawFrameCount) {
            customSequence = false;
            keepFrame = false;
        }
        if (fw == frameWidth && fh == frameHeight) {
            buildFrames(img, fw, fh, keepFrame);
            return;
        }
        int refX = getRefPixelX();
        int refY = getRefPixelY();
        setWidthImpl(fw);
        setHeightImpl(fh);
        buildFrames(img, fw, fh, keepFrame);
        collisionX = 0;
        collisionY = 0;
        collisionWidth = fw;
        collisionHeight = fh;
        x = refX - getTransformedPtX(referenceX, referenceY, transform);
        y = refY - getTransformedPtY(referenceX, referenceY, transform);
        setTransformedBounds(transform);
    }

    public void defineCollisionRectangle(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException();
        }
        collisionX = x;
        collisionY = y;
        collisionWidth = width;
        collisionHeight = height;
        applyTransform(transform);
    }

    public void setTransform(int t) {
        applyTransform(t);
    }

    int getTransformedPtX(int x, int y, int t) {
        switch (t) {
            case 0:
            case 1:
                return x;
            case 2:
            case 3:
                return frameWidth - x - 1;
            case 4:
            case 6:
                return y;
            case 5:
            case 7:
                return frameHeight - y - 1;
            default:
                throw new IllegalArgumentException();
        }
    }

    int getTransformedPtY(int x, int y, int t) {
        switch (t) {
            case 0:
            case 2:
                return y;
            case 1:
            case 3:
                return frameHeight - y - 1;
            case 4:
            case 5:
                return x;
            case 6:
            case 7:
                return frameWidth - x - 1;
            default:
                throw new IllegalArgumentException();
        }
    }

    public final void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        if (visible) {
            int f = frameSequence[sequenceIndex];
            g.drawRegion(image, frameX[f], frameY[f], frameWidth, frameHeight, transform, x, y,
                    Graphics.TOP | Graphics.LEFT);
        }
    }

    // The new transform keeps the reference pixel where it is on the screen.
    private void applyTransform(int t) {
        int nx = x + getTransformedPtX(referenceX, referenceY, transform) - getTransformedPtX(referenceX, referenceY, t);
        int ny = y + getTransformedPtY(referenceX, referenceY, transform) - getTransformedPtY(referenceX, referenceY, t);
        x = nx;
        y = ny;
        setTransformedBounds(t);
        transform = t;
    }

    private void setTransformedBounds(int t) {
        int fw = frameWidth;
        int fh = frameHeight;
        int cx = collisionX;
        int cy = collisionY;
        int cw = collisionWidth;
        int ch = collisionHeight;
        int flippedX = fw - (cx + cw);
        int flippedY = fh - (cy + ch);
        switch (t) {
            case 0:
                setCollision(cx, cy, cw, ch);
                break;
            case 1:
                setCollision(cx, flippedY, cw, ch);
                break;
            case 2:
                setCollision(flippedX, cy, cw, ch);
                break;
            case 3:
                setCollision(flippedX, flippedY, cw, ch);
                break;
            case 4:
                setCollision(cy, cx, ch, cw);
                break;
            case 5:
                setCollision(flippedY, cx, ch, cw);
                break;
            case 6:
                setCollision(cy, flippedX, ch, cw);
                break;
            default:
                setCollision(flippedY, flippedX, ch, cw);
                break;
        }
        if (t < 4) {
            setWidthImpl(fw);
            setHeightImpl(fh);
        } else {
            setWidthImpl(fh);
            setHeightImpl(fw);
        }
    }

    private void setCollision(int cx, int cy, int cw, int ch) {
        transformedCollisionX = cx;
        transformedCollisionY = cy;
        transformedCollisionWidth = cw;
        transformedCollisionHeight = ch;
    }

    private void buildFrames(Image img, int fw, int fh, boolean keepFrame) {
        image = img;
        frameWidth = fw;
        frameHeight = fh;
        int w = img.getWidth();
        int h = img.getHeight();
        rawFrameCount = (w / fw) * (h / fh);
        frameX = new int[rawFrameCount];
        frameY = new int[rawFrameCount];
        if (!keepFrame) {
            sequenceIndex = 0;
        }
        if (!customSequence) {
            frameSequence = new int[rawFrameCount];
        }
        int k = 0;
        for (int fy = 0; fy < h; fy += fh) {
            for (int fx = 0; fx < w; fx += fw) {
                frameX[k] = fx;
                frameY[k] = fy;
                if (!customSequence) {
                    frameSequence[k] = k;
                }
                k++;
            }
        }
    }

    public final boolean collidesWith(Sprite s, boolean pixelLevel) {
        if (s == null) {
            throw new NullPointerException();
        }
        if (!s.visible || !visible) {
            return false;
        }
        int l1 = x + transformedCollisionX;
        int t1 = y + transformedCollisionY;
        int r1 = l1 + transformedCollisionWidth;
        int b1 = t1 + transformedCollisionHeight;
        int l2 = s.x + s.transformedCollisionX;
        int t2 = s.y + s.transformedCollisionY;
        int r2 = l2 + s.transformedCollisionWidth;
        int b2 = t2 + s.transformedCollisionHeight;
        if (!intersect(l1, t1, r1, b1, l2, t2, r2, b2)) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        int[] a = clippedRect();
        int[] b = s.clippedRect();
        if (!intersect(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3])) {
            return false;
        }
        int left = Math.max(a[0], b[0]);
        int top = Math.max(a[1], b[1]);
        int right = Math.min(a[2], b[2]);
        int bottom = Math.min(a[3], b[3]);
        int w = Math.abs(right - left);
        int h = Math.abs(bottom - top);
        return comparePixels(imageOffsetX(left, top, right, bottom), imageOffsetY(left, top, right, bottom), image,
                transform, s.imageOffsetX(left, top, right, bottom), s.imageOffsetY(left, top, right, bottom), s.image,
                s.transform, w, h);
    }

    public final boolean collidesWith(TiledLayer t, boolean pixelLevel) {
        if (t == null) {
            throw new NullPointerException();
        }
        if (!t.visible || !visible) {
            return false;
        }
        int tl = t.x;
        int tt = t.y;
        int tr = tl + t.width;
        int tb = tt + t.height;
        int left = x + transformedCollisionX;
        int top = y + transformedCollisionY;
        int right = left + transformedCollisionWidth;
        int bottom = top + transformedCollisionHeight;
        if (!intersect(left, top, right, bottom, tl, tt, tr, tb)) {
            return false;
        }
        int cw = t.cellWidth;
        int ch = t.cellHeight;
        if (!pixelLevel) {
            int c0 = left <= tl ? 0 : (left - tl) / cw;
            int r0 = top <= tt ? 0 : (top - tt) / ch;
            int c1 = right < tr ? (right - 1 - tl) / cw : t.columns - 1;
            int r1 = bottom < tb ? (bottom - 1 - tt) / ch : t.rows - 1;
            for (int r = r0; r <= r1; r++) {
                for (int c = c0; c <= c1; c++) {
                    if (t.cells[r][c] != 0) {
                        return true;
                    }
                }
            }
            return false;
        }
        int[] a = clippedRect();
        left = a[0];
        top = a[1];
        right = a[2];
        bottom = a[3];
        if (!intersect(left, top, right, bottom, tl, tt, tr, tb)) {
            return false;
        }
        int c0 = left <= tl ? 0 : (left - tl) / cw;
        int r0 = top <= tt ? 0 : (top - tt) / ch;
        int c1 = right < tr ? (right - 1 - tl) / cw : t.columns - 1;
        int r1 = bottom < tb ? (bottom - 1 - tt) / ch : t.rows - 1;
        for (int r = r0; r <= r1; r++) {
            int cellTop = tt + r * ch;
            for (int c = c0; c <= c1; c++) {
                int tile = t.cells[r][c];
                if (tile < 0) {
                    tile = t.getAnimatedTile(tile);
                }
                if (tile == 0) {
                    continue;
                }
                int cellLeft = tl + c * cw;
                int ol = Math.max(left, cellLeft);
                int ot = Math.max(top, cellTop);
                int or = Math.min(right, cellLeft + cw);
                int ob = Math.min(bottom, cellTop + ch);
                if (ol > or) {
                    int swap = ol;
                    ol = or;
                    or = swap;
                }
                if (ot > ob) {
                    int swap = ot;
                    ot = ob;
                    ob = swap;
                }
                if (comparePixels(imageOffsetX(ol, ot, or, ob), imageOffsetY(ol, ot, or, ob), image, transform,
                        t.tileX[tile] + (ol - cellLeft), t.tileY[tile] + (ot - cellTop), t.image, TRANS_NONE,
                        or - ol, ob - ot)) {
                    return true;
                }
            }
        }
        return false;
    }

    public final boolean collidesWith(Image image, int x, int y, boolean pixelLevel) {
        if (!visible) {
            return false;
        }
        int il = x;
        int it = y;
        int ir = x + image.getWidth();
        int ib = y + image.getHeight();
        int left = this.x + transformedCollisionX;
        int top = this.y + transformedCollisionY;
        if (!intersect(left, top, left + transformedCollisionWidth, top + transformedCollisionHeight, il, it, ir, ib)) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        int[] a = clippedRect();
        if (!intersect(a[0], a[1], a[2], a[3], il, it, ir, ib)) {
            return false;
        }
        int ol = Math.max(a[0], il);
        int ot = Math.max(a[1], it);
        int or = Math.min(a[2], ir);
        int ob = Math.min(a[3], ib);
        return comparePixels(imageOffsetX(ol, ot, or, ob), imageOffsetY(ol, ot, or, ob), this.image, transform,
                ol - x, ot - y, image, TRANS_NONE, Math.abs(or - ol), Math.abs(ob - ot));
    }

    // Touching edges do not intersect.
    private static boolean intersect(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2) {
        return l2 < r1 && t2 < b1 && r2 > l1 && b2 > t1;
    }

    // The collision rectangle on the screen, cut to the sprite's bounds.
    private int[] clippedRect() {
        int left = x + transformedCollisionX;
        int top = y + transformedCollisionY;
        int right = left + transformedCollisionWidth;
        int bottom = top + transformedCollisionHeight;
        if (transformedCollisionX < 0) {
            left = x;
        }
        if (transformedCollisionY < 0) {
            top = y;
        }
        if (transformedCollisionX + transformedCollisionWidth > width) {
            right = x + width;
        }
        if (transformedCollisionY + transformedCollisionHeight > height) {
            bottom = y + height;
        }
        return new int[] {left, top, right, bottom};
    }

    // The overlap's top-left corner in this sprite's image.
    private int imageOffsetX(int left, int top, int right, int bottom) {
        int base;
        switch (transform) {
            case 0:
            case 1:
                base = left - x;
                break;
            case 2:
            case 3:
                base = (x + width) - right;
                break;
            case 4:
            case 5:
                base = top - y;
                break;
            default:
                base = (y + height) - bottom;
                break;
        }
        return base + frameX[frameSequence[sequenceIndex]];
    }

    private int imageOffsetY(int left, int top, int right, int bottom) {
        int base;
        switch (transform) {
            case 0:
            case 2:
                base = top - y;
                break;
            case 1:
            case 3:
                base = (y + height) - bottom;
                break;
            case 4:
            case 6:
                base = left - x;
                break;
            default:
                base = (x + width) - right;
                break;
        }
        return base + frameY[frameSequence[sequenceIndex]];
    }

    // Walks the w x h overlap in screen order over both images' pixel blocks;
    // true at the first place where both alphas are non-zero.
    private static boolean comparePixels(int x1, int y1, Image image1, int t1, int x2, int y2, Image image2, int t2,
            int w, int h) {
        int n = w * h;
        if (n == 0) {
            return false;
        }
        int[] p1 = new int[n];
        int[] p2 = new int[n];
        readBlock(image1, p1, x1, y1, t1, w, h);
        readBlock(image2, p2, x2, y2, t2, w, h);
        int[] s1 = steps(t1, w, h, n);
        int[] s2 = steps(t2, w, h, n);
        int row1 = s1[0];
        int row2 = s2[0];
        for (int r = 0; r < h; r++) {
            int i1 = row1;
            int i2 = row2;
            for (int c = 0; c < w; c++) {
                if ((p1[i1] & 0xFF000000) != 0 && (p2[i2] & 0xFF000000) != 0) {
                    return true;
                }
                i1 += s1[1];
                i2 += s2[1];
            }
            row1 += s1[2];
            row2 += s2[2];
        }
        return false;
    }

    private static void readBlock(Image image, int[] pixels, int x, int y, int t, int w, int h) {
        if ((t & 4) == 0) {
            image.getRGB(pixels, 0, w, x, y, w, h);
        } else {
            image.getRGB(pixels, 0, h, x, y, h, w);
        }
    }

    // {start, column step, row step} of the index walk for transform t.
    private static int[] steps(int t, int w, int h, int n) {
        int start = 0;
        int column;
        int row;
        if ((t & 4) == 0) {
            column = 1;
            row = w;
            if ((t & 2) != 0) {
                column = -1;
                start += w - 1;
            }
            if ((t & 1) != 0) {
                row = -w;
                start += n - w;
            }
        } else {
            column = h;
            row = 1;
            if ((t & 1) != 0) {
                column = -h;
                start = n - h;
            }
            if ((t & 2) != 0) {
                row = -1;
                start += h - 1;
            }
        }
        return new int[] {start, column, row};
    }
}
