package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// Layers, tiled layers and sprites: their tables of cases, and collisions
// checked against an oracle that draws both parties with drawRegion into
// mutable images and looks for pixels opaque in both. In the game package
// to see the layer array's length; run by the name GameLayerCases.args gives.
public class GameLayerCases implements Runnable {
    static final int OPAQUE = 0xFF40C080;

    static String outcome(Runnable r) {
        try {
            r.run();
            return "ok";
        } catch (RuntimeException e) {
            String name = e.getClass().getName();
            return name.substring(name.lastIndexOf('.') + 1);
        }
    }

    static final class Plain extends Layer {
        final String name;

        Plain(String name) {
            super(1, 1);
            this.name = name;
        }

        public void paint(Graphics g) {
        }
    }

    static String order(LayerManager m) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < m.getSize(); i++) {
            b.append(((Plain) m.getLayerAt(i)).name);
        }
        return b.toString();
    }

    void managers() {
        final LayerManager m = new LayerManager();
        final Plain a = new Plain("a");
        final Plain b = new Plain("b");
        final Plain c = new Plain("c");
        final Plain d = new Plain("d");
        final Plain e = new Plain("e");
        m.append(a);
        m.append(b);
        m.append(c);
        System.out.println("append a b c: " + order(m) + " length " + m.capacity());
        m.append(a);
        System.out.println("append a again: " + order(m));
        m.insert(a, 0);
        System.out.println("insert a at 0: " + order(m));
        System.out.println("insert held a at size: " + outcome(new Runnable() {
            public void run() {
                m.insert(a, m.getSize());
            }
        }) + " " + order(m));
        m.insert(d, m.getSize());
        System.out.println("insert new d at size: " + order(m) + " length " + m.capacity());
        m.insert(e, 1);
        System.out.println("insert fifth e at 1: " + order(m) + " length " + m.capacity());
        m.remove(c);
        m.remove(new Plain("x"));
        System.out.println("remove c and a stranger: " + order(m));
        System.out.println("getLayerAt size: " + outcome(new Runnable() {
            public void run() {
                m.getLayerAt(m.getSize());
            }
        }) + ", append null: " + outcome(new Runnable() {
            public void run() {
                m.append(null);
            }
        }) + ", view -1 wide: " + outcome(new Runnable() {
            public void run() {
                m.setViewWindow(0, 0, -1, 5);
            }
        }));
        // paint translates by (x - view x, y - view y) and restores it all.
        Image image = Image.createImage(40, 40);
        final Graphics g = image.getGraphics();
        g.translate(2, 3);
        g.clipRect(1, 1, 30, 30);
        final int[] seen = new int[6];
        Layer probe = new Layer(1, 1) {
            public void paint(Graphics pg) {
                seen[0] = pg.getTranslateX();
                seen[1] = pg.getTranslateY();
                seen[2] = pg.getClipX();
                seen[3] = pg.getClipY();
                seen[4] = pg.getClipWidth();
                seen[5] = pg.getClipHeight();
            }
        };
        LayerManager pm = new LayerManager();
        pm.append(probe);
        pm.setViewWindow(5, 5, 50, 50);
        pm.paint(g, 10, 20);
        System.out.println("inside paint: translate " + seen[0] + "," + seen[1] + " clip " + seen[2] + "," + seen[3]
                + " " + seen[4] + "x" + seen[5]);
        System.out.println("after paint: translate " + g.getTranslateX() + "," + g.getTranslateY() + " clip "
                + g.getClipX() + "," + g.getClipY() + " " + g.getClipWidth() + "x" + g.getClipHeight());
    }

    static String tiles(TiledLayer t) {
        StringBuffer b = new StringBuffer();
        for (int i = 1; i < t.numberOfTiles; i++) {
            b.append(" (" + t.tileX[i] + "," + t.tileY[i] + ")");
        }
        return b.toString();
    }

    void tiledLayers() {
        final Image wide = Image.createImage(64, 32);
        final Image small = Image.createImage(32, 32);
        final Image large = Image.createImage(64, 64);
        System.out.println("no columns: " + outcome(new Runnable() {
            public void run() {
                new TiledLayer(0, 5, wide, 16, 16);
            }
        }) + ", null image: " + outcome(new Runnable() {
            public void run() {
                new TiledLayer(5, 5, null, 16, 16);
            }
        }) + ", 15 wide tiles: " + outcome(new Runnable() {
            public void run() {
                new TiledLayer(5, 5, wide, 15, 16);
            }
        }));
        final TiledLayer t = new TiledLayer(5, 4, wide, 16, 16);
        System.out.println("tiles of 64 x 32:" + tiles(t) + "; size " + t.getWidth() + "x" + t.getHeight());
        System.out.println("setCell 9: " + outcome(new Runnable() {
            public void run() {
                t.setCell(0, 0, 9);
            }
        }) + ", setCell 8: " + outcome(new Runnable() {
            public void run() {
                t.setCell(0, 0, 8);
            }
        }) + ", setCell -1 before any animated tile: " + outcome(new Runnable() {
            public void run() {
                t.setCell(0, 0, -1);
            }
        }) + ", getCell (5, 0): " + outcome(new Runnable() {
            public void run() {
                t.getCell(5, 0);
            }
        }));
        int first = t.createAnimatedTile(0);
        int second = t.createAnimatedTile(3);
        System.out.println("animated tiles: " + first + " " + second + ", setCell -3: " + outcome(new Runnable() {
            public void run() {
                t.setCell(1, 1, -3);
            }
        }) + ", animated of 9: " + outcome(new Runnable() {
            public void run() {
                t.createAnimatedTile(9);
            }
        }));
        for (int i = 0; i < 4; i++) {
            t.createAnimatedTile(i);
        }
        System.out.println("six animated tiles: array " + t.animatedTiles.length + ", next " + t.createAnimatedTile(1));
        t.setCell(1, 1, -1);
        t.setAnimatedTile(-1, 2);
        System.out.println("after setAnimatedTile (-1, 2): " + t.getAnimatedTile(-1) + ", getAnimatedTile 0: "
                + outcome(new Runnable() {
                    public void run() {
                        t.getAnimatedTile(0);
                    }
                }));
        System.out.println("fillCells (0, 0, 0, 0, 1): " + outcome(new Runnable() {
            public void run() {
                t.fillCells(0, 0, 0, 0, 1);
            }
        }) + ", (columns, 0, 0, 0, 1): " + outcome(new Runnable() {
            public void run() {
                t.fillCells(t.getColumns(), 0, 0, 0, 1);
            }
        }) + ", (0, 0, -1, 1, 1): " + outcome(new Runnable() {
            public void run() {
                t.fillCells(0, 0, -1, 1, 1);
            }
        }) + ", (3, 2, 3, 1, 1): " + outcome(new Runnable() {
            public void run() {
                t.fillCells(3, 2, 3, 1, 1);
            }
        }));
        t.fillCells(2, 2, 3, 2, 7);
        System.out.println("filled cells: " + t.getCell(2, 2) + " " + t.getCell(4, 3) + " " + t.getCell(1, 2));
        t.setStaticTileSet(large, 16, 16);
        System.out.println("more tiles keep: cell " + t.getCell(1, 1) + " " + t.getCell(4, 3) + ", animated "
                + t.getAnimatedTile(-1) + ", tiles " + (t.numberOfTiles - 1));
        t.setStaticTileSet(small, 8, 8);
        System.out.println("16 tiles of 8 x 8 keep: cell " + t.getCell(4, 3) + ", size " + t.getWidth() + "x"
                + t.getHeight());
        t.setStaticTileSet(small, 16, 16);
        System.out.println("fewer tiles clear: cell " + t.getCell(1, 1) + " " + t.getCell(4, 3) + ", animated "
                + outcome(new Runnable() {
                    public void run() {
                        t.getAnimatedTile(-1);
                    }
                }) + ", next animated " + t.createAnimatedTile(0));
    }

    void sprites() {
        final Sprite s = new Sprite(Image.createImage(32, 16), 16, 16);
        System.out.print("frames " + s.getRawFrameCount() + ":");
        s.setFrame(1);
        s.nextFrame();
        System.out.print(" next from 1 " + s.getFrame());
        s.prevFrame();
        System.out.println(", prev from 0 " + s.getFrame());
        System.out.println("empty sequence: " + outcome(new Runnable() {
            public void run() {
                s.setFrameSequence(new int[0]);
            }
        }) + ", {0, 2}: " + outcome(new Runnable() {
            public void run() {
                s.setFrameSequence(new int[] {0, 2});
            }
        }) + ", setFrame 2: " + outcome(new Runnable() {
            public void run() {
                s.setFrame(2);
            }
        }));
        s.defineReferencePixel(8, 8);
        s.setRefPixelPosition(100, 100);
        s.setTransform(Sprite.TRANS_ROT90);
        System.out.println("ROT90 about (8, 8): ref " + s.getRefPixelX() + "," + s.getRefPixelY() + " at " + s.getX()
                + "," + s.getY());
        int x = s.getX();
        int y = s.getY();
        System.out.println("setTransform 8: " + outcome(new Runnable() {
            public void run() {
                s.setTransform(8);
            }
        }) + ", still at " + (s.getX() - x) + "," + (s.getY() - y) + " transform " + s.transform);
        Sprite tall = new Sprite(Image.createImage(16, 32), 16, 32);
        tall.setTransform(Sprite.TRANS_ROT90);
        System.out.println("16 x 32 after ROT90: " + tall.getWidth() + "x" + tall.getHeight());

        Sprite seq = new Sprite(Image.createImage(64, 16), 16, 16);
        seq.setFrameSequence(new int[] {3, 1, 2});
        seq.setFrame(2);
        seq.setImage(Image.createImage(64, 32), 16, 16);
        System.out.println("setImage with more frames: length " + seq.getFrameSequenceLength() + " frame "
                + seq.getFrame() + " raw " + seq.getRawFrameCount());
        seq.setImage(Image.createImage(32, 16), 16, 16);
        System.out.println("setImage with fewer frames: length " + seq.getFrameSequenceLength() + " frame "
                + seq.getFrame() + " raw " + seq.getRawFrameCount());
        Sprite moved = new Sprite(Image.createImage(32, 16), 16, 16);
        moved.defineReferencePixel(4, 6);
        moved.setTransform(Sprite.TRANS_MIRROR);
        moved.setRefPixelPosition(50, 60);
        moved.setImage(Image.createImage(24, 10), 8, 10);
        System.out.println("setImage with a new frame size keeps ref " + moved.getRefPixelX() + ","
                + moved.getRefPixelY() + ", size " + moved.getWidth() + "x" + moved.getHeight());
        Sprite copy = new Sprite(moved);
        System.out.println("copy: ref " + copy.getRefPixelX() + "," + copy.getRefPixelY() + " custom "
                + copy.customSequence + " transform " + copy.transform);
    }

    // A pattern with no symmetry; opaque where the hash is small.
    static Image pattern(int w, int h, int seed, boolean faint) {
        return pattern(w, h, seed, faint, 4);
    }

    static Image pattern(int w, int h, int seed, boolean faint, int density) {
        int[] argb = new int[w * h];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int v = (x * 7 + y * 13 + x * y * seed + seed) % 11;
                argb[y * w + x] = v < density ? OPAQUE : 0;
            }
        }
        if (faint) {
            argb[0] = 0x01FFFFFF;  // nearly transparent still counts as solid
        }
        return Image.createRGBImage(argb, w, h, true);
    }

    // A black screen with one party drawn through drawRegion: its transparent
    // pixels leave black, its opaque ones are never black.
    static int[] screen(Image source, int xs, int ys, int w, int h, int transform, int x, int y, int cx, int cy,
            int cw, int ch) {
        Image image = Image.createImage(SCREEN, SCREEN);
        Graphics g = image.getGraphics();
        g.setColor(0);
        g.fillRect(0, 0, SCREEN, SCREEN);
        g.setClip(cx, cy, cw, ch);
        g.drawRegion(source, xs, ys, w, h, transform, x, y, Graphics.TOP | Graphics.LEFT);
        int[] pixels = new int[SCREEN * SCREEN];
        image.getRGB(pixels, 0, SCREEN, 0, 0, SCREEN, SCREEN);
        return pixels;
    }

    static final int SCREEN = 48;

    static int[] screen(Sprite s) {
        int f = s.frameSequence[s.getFrame()];
        return screen(s.image, s.frameX[f], s.frameY[f], s.frameWidth, s.frameHeight, s.transform, s.getX(),
                s.getY(), s.getX() + s.transformedCollisionX, s.getY() + s.transformedCollisionY,
                s.transformedCollisionWidth, s.transformedCollisionHeight);
    }

    static boolean overlap(int[] a, int[] b) {
        for (int i = 0; i < a.length; i++) {
            if ((a[i] & 0xFFFFFF) != 0 && (b[i] & 0xFFFFFF) != 0) {
                return true;
            }
        }
        return false;
    }

    void spriteCollisions() {
        Sprite a = new Sprite(pattern(18, 7, 3, false), 9, 7);
        Sprite b = new Sprite(pattern(5, 8, 5, false));
        int cases = 0;
        int agree = 0;
        int hits = 0;
        int[][] places = {{-6, -4}, {-2, 3}, {4, -1}, {5, 5}};
        for (int ta = 0; ta < 8; ta++) {
            for (int tb = 0; tb < 8; tb++) {
                for (int p = 0; p < places.length; p++) {
                    a.setTransform(ta);
                    a.setFrame(p & 1);
                    if (p == 3) {
                        a.defineCollisionRectangle(2, 1, 5, 5);
                    } else {
                        a.defineCollisionRectangle(0, 0, 9, 7);
                    }
                    a.setPosition(20, 20);
                    b.setTransform(tb);
                    b.setPosition(20 + places[p][0], 20 + places[p][1]);
                    boolean expected = overlap(screen(a), screen(b));
                    boolean got = a.collidesWith(b, true);
                    cases++;
                    if (expected == got && b.collidesWith(a, true) == got) {
                        agree++;
                    } else {
                        System.out.println("differs: transforms " + ta + " " + tb + " place " + p + " got " + got);
                    }
                    if (got) {
                        hits++;
                    }
                }
            }
        }
        System.out.println("sprite pairs: " + agree + " of " + cases + " agree with drawRegion, " + hits + " collide");
    }

    void layerCollisions() {
        Image set = pattern(12, 12, 7, false, 2);
        TiledLayer t = new TiledLayer(4, 3, set, 6, 6);
        int animatedEmpty = t.createAnimatedTile(0);
        int animatedTwo = t.createAnimatedTile(2);
        t.fillCells(0, 0, 4, 2, 1);
        t.setCell(1, 1, 0);
        t.setCell(2, 1, animatedEmpty);
        t.setCell(3, 2, animatedTwo);
        t.setCell(0, 2, 4);
        t.setCell(2, 0, 3);
        t.setPosition(10, 12);
        int[] layer = new int[SCREEN * SCREEN];
        {
            Image image = Image.createImage(SCREEN, SCREEN);
            Graphics g = image.getGraphics();
            g.setColor(0);
            g.fillRect(0, 0, SCREEN, SCREEN);
            for (int r = 0; r < 3; r++) {
                for (int c = 0; c < 4; c++) {
                    int tile = t.getCell(c, r);
                    if (tile < 0) {
                        tile = t.getAnimatedTile(tile);
                    }
                    if (tile > 0) {
                        int k = tile - 1;
                        g.drawRegion(set, (k % 2) * 6, (k / 2) * 6, 6, 6, 0, 10 + c * 6, 12 + r * 6,
                                Graphics.TOP | Graphics.LEFT);
                    }
                }
            }
            image.getRGB(layer, 0, SCREEN, 0, 0, SCREEN, SCREEN);
        }
        Image other = pattern(5, 8, 5, false);
        int[] otherScreen = screen(other, 0, 0, 5, 8, 0, 17, 15, 0, 0, SCREEN, SCREEN);
        Sprite s = new Sprite(pattern(18, 7, 3, false), 9, 7);
        int cases = 0;
        int agree = 0;
        int hits = 0;
        int imageHits = 0;
        for (int tr = 0; tr < 8; tr++) {
            for (int py = 8; py <= 26; py += 3) {
                for (int px = 6; px <= 30; px += 4) {
                    s.setTransform(tr);
                    s.setPosition(px, py);
                    int[] sprite = screen(s);
                    boolean got = s.collidesWith(t, true);
                    boolean gotImage = s.collidesWith(other, 17, 15, true);
                    cases++;
                    if (got == overlap(sprite, layer) && gotImage == overlap(sprite, otherScreen)) {
                        agree++;
                    } else {
                        System.out.println("differs: transform " + tr + " at " + px + "," + py + " " + got + " "
                                + gotImage);
                    }
                    hits += got ? 1 : 0;
                    imageHits += gotImage ? 1 : 0;
                }
            }
        }
        System.out.println("sprite over layer and image: " + agree + " of " + cases + " agree with drawRegion, " + hits
                + " hit the layer, " + imageHits + " the image");
    }

    void rectangleCases() {
        Image solid = Image.createImage(8, 8);
        Sprite a = new Sprite(solid);
        Sprite b = new Sprite(solid);
        a.setPosition(0, 0);
        b.setPosition(8, 0);
        System.out.print("touching edges: " + a.collidesWith(b, false) + " " + a.collidesWith(b, true));
        b.setPosition(7, 7);
        System.out.print(", one pixel over: " + a.collidesWith(b, false) + " " + a.collidesWith(b, true));
        b.setVisible(false);
        System.out.print(", invisible other: " + a.collidesWith(b, false));
        b.setVisible(true);
        a.setVisible(false);
        System.out.println(", invisible self: " + a.collidesWith(b, false) + " "
                + a.collidesWith(solid, 0, 0, false));
        a.setVisible(true);
        TiledLayer t = new TiledLayer(2, 2, solid, 8, 8);
        int empty = t.createAnimatedTile(0);
        t.setCell(1, 1, empty);
        a.setPosition(10, 10);
        System.out.print("animated cell of tile 0: " + a.collidesWith(t, false) + " " + a.collidesWith(t, true));
        t.setAnimatedTile(empty, 1);
        System.out.print(", of tile 1: " + a.collidesWith(t, true));
        a.setPosition(16, 16);
        System.out.print(", beyond the layer: " + a.collidesWith(t, false));
        a.setPosition(0, 0);
        System.out.println(", over empty cells: " + a.collidesWith(t, false));
        Sprite faint = new Sprite(pattern(5, 8, 5, true));
        Sprite corner = new Sprite(solid);
        corner.setPosition(-7, -7);
        System.out.println("alpha 0x01 is solid: " + corner.collidesWith(faint, true) + ", null image: "
                + outcome(new Runnable() {
                    public void run() {
                        new Sprite(Image.createImage(4, 4)).collidesWith((Image) null, 0, 0, true);
                    }
                }));
    }

    public void run() {
        managers();
        tiledLayers();
        sprites();
        rectangleCases();
        spriteCollisions();
        layerCollisions();
    }
}
