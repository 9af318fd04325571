package javax.microedition.lcdui;

import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

// A game scene drawn into mutable images: a tiled layer with animated tiles
// and sprites in several transforms under a layer manager, compared with
// golden PNGs of LayerPictures.home; and view windows moved over the map,
// each frame equal to the same crop of the whole map. In
// javax.microedition.lcdui for the picture native of GraphicsPictures.
public class LayerPictures implements Runnable {
    // Eight 8 x 8 tiles: a colour each, with a mark in one corner.
    static Image tiles() {
        Image m = Image.createImage(32, 16);
        Graphics g = m.getGraphics();
        for (int k = 0; k < 8; k++) {
            int x = (k % 4) * 8;
            int y = (k / 4) * 8;
            g.setColor(40 + k * 25, 200 - k * 20, 90 + (k & 3) * 40);
            g.fillRect(x, y, 8, 8);
            g.setColor(0x202020);
            g.fillRect(x + (k & 1) * 5, y + (k & 2) * 2, 3, 2);
        }
        return Image.createImage(m);
    }

    // Two 12 x 12 frames: a ring and an arrow, transparent around them.
    static Image frames() {
        int[] argb = new int[24 * 12];
        for (int y = 0; y < 12; y++) {
            for (int x = 0; x < 12; x++) {
                int dx = x - 6;
                int dy = y - 6;
                int d = dx * dx + dy * dy;
                argb[y * 24 + x] = d < 30 && d > 8 ? 0xFFE03030 : (d <= 8 && x < 6 ? 0x80FFFF00 : 0);
                boolean arrow = (y >= 4 && y <= 7 && x < 8) || (x >= 8 && Math.abs(y - 6) <= 11 - x);
                argb[y * 24 + 12 + x] = arrow ? 0xFF2040F0 : 0;
            }
        }
        return Image.createRGBImage(argb, 24, 12, true);
    }

    static TiledLayer map() {
        TiledLayer t = new TiledLayer(12, 8, tiles(), 8, 8);
        int water = t.createAnimatedTile(5);
        int gone = t.createAnimatedTile(0);
        for (int r = 0; r < 8; r++) {
            for (int c = 0; c < 12; c++) {
                t.setCell(c, r, 1 + (c * 3 + r * 5) % 8);
            }
        }
        t.fillCells(3, 2, 4, 2, water);
        t.fillCells(8, 5, 3, 2, gone);
        t.setCell(0, 7, 0);
        t.setAnimatedTile(water, 7);
        return t;
    }

    static LayerManager scene() {
        LayerManager m = new LayerManager();
        Image f = frames();
        int[][] placed = {{Sprite.TRANS_NONE, 6, 6}, {Sprite.TRANS_MIRROR, 30, 10}, {Sprite.TRANS_ROT90, 50, 20},
            {Sprite.TRANS_MIRROR_ROT90, 70, 36}, {Sprite.TRANS_ROT180, 24, 40}};
        for (int i = 0; i < placed.length; i++) {
            Sprite s = new Sprite(f, 12, 12);
            s.setFrame(i & 1);
            s.setTransform(placed[i][0]);
            s.setPosition(placed[i][1], placed[i][2]);
            m.append(s);
        }
        m.append(map());
        return m;
    }

    static Image blank(int w, int h) {
        Image image = Image.createImage(w, h);
        Graphics g = image.getGraphics();
        g.setColor(0x101040);
        g.fillRect(0, 0, w, h);
        return image;
    }

    public void run() {
        LayerManager m = scene();
        Image view = blank(90, 70);
        m.setViewWindow(10, 6, 70, 50);
        m.paint(view.getGraphics(), 5, 7);
        System.out.println("view: " + GraphicsPictures.compare(view, "layers-view"));

        Image whole = blank(96, 64);
        m.setViewWindow(0, 0, 96, 64);
        m.paint(whole.getGraphics(), 0, 0);
        System.out.println("map: " + GraphicsPictures.compare(whole, "layers-map"));
        int[] expected = new int[40 * 30];
        int[] actual = new int[40 * 30];
        int same = 0;
        int steps = 0;
        for (int y = 0; y <= 34; y += 5) {
            for (int x = 0; x <= 56; x += 7) {
                Image frame = blank(40, 30);
                m.setViewWindow(x, y, 40, 30);
                m.paint(frame.getGraphics(), 0, 0);
                frame.getRGB(actual, 0, 40, 0, 0, 40, 30);
                whole.getRGB(expected, 0, 40, x, y, 40, 30);
                boolean equal = true;
                for (int i = 0; i < actual.length; i++) {
                    equal &= actual[i] == expected[i];
                }
                same += equal ? 1 : 0;
                steps++;
            }
        }
        System.out.println("scrolled frames equal to crops of the map: " + same + " of " + steps);
    }
}
