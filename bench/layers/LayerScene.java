import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

// A 64 x 64 map of 16 x 16 tiles with animated water and 10 moving, turning
// sprites, scrolled under a 240 x 320 view window of a LayerManager frame
// after frame. Prints frames per second over the seconds asked for
// (property vylo.bench.seconds, default 5) after one frame of warm-up.
public class LayerScene implements Runnable {
    static final int W = 240;
    static final int H = 320;

    static Image tiles() {
        Image m = Image.createImage(64, 32);
        Graphics g = m.getGraphics();
        for (int k = 0; k < 8; k++) {
            g.setColor(k * 30, 200 - k * 20, 60 + k * 20);
            g.fillRect((k % 4) * 16, (k / 4) * 16, 16, 16);
            g.setColor(0x203020);
            g.drawRect((k % 4) * 16 + 3, (k / 4) * 16 + 3, 9, 9);
        }
        return Image.createImage(m);
    }

    static Image frames() {
        int[] argb = new int[48 * 24];
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 48; x++) {
                int dx = x % 24 - 12;
                int dy = y - 12;
                int d = dx * dx + dy * dy;
                argb[y * 48 + x] = d > 120 ? 0 : 0xFF000000 | (x * 5) << 16 | (y * 10) << 8 | 0x60;
            }
        }
        return Image.createRGBImage(argb, 48, 24, true);
    }

    public void run() {
        String s = System.getProperty("vylo.bench.seconds");
        long seconds = s == null ? 5 : Long.parseLong(s);
        TiledLayer map = new TiledLayer(64, 64, tiles(), 16, 16);
        int water = map.createAnimatedTile(5);
        for (int r = 0; r < 64; r++) {
            for (int c = 0; c < 64; c++) {
                map.setCell(c, r, (c * 7 + r * 3) % 13 == 0 ? water : 1 + (c + r * 5) % 8);
            }
        }
        LayerManager manager = new LayerManager();
        Sprite[] sprites = new Sprite[10];
        Image f = frames();
        for (int i = 0; i < sprites.length; i++) {
            sprites[i] = new Sprite(f, 24, 24);
            sprites[i].defineReferencePixel(12, 12);
            manager.append(sprites[i]);
        }
        manager.append(map);
        Image screen = Image.createImage(W, H);
        Graphics g = screen.getGraphics();
        long start = 0;
        long end = 0;
        int frames = -1;
        long now;
        do {
            int n = frames + 1;
            map.setAnimatedTile(water, 5 + (n / 8) % 3);
            int vx = (n * 3) % (1024 - W);
            int vy = (n * 2) % (1024 - H);
            for (int i = 0; i < sprites.length; i++) {
                Sprite sp = sprites[i];
                sp.setTransform((n / 16 + i) % 8);
                sp.nextFrame();
                sp.setRefPixelPosition(vx + (i * 47 + n * 2) % W, vy + (i * 71 + n) % H);
            }
            manager.setViewWindow(vx, vy, W, H);
            manager.paint(g, 0, 0);
            now = System.currentTimeMillis();
            if (frames < 0) {
                start = now;
                end = start + seconds * 1000;
            }
            frames++;
        } while (now < end);
        long ms = now - start;
        long tenths = frames * 10000L / (ms == 0 ? 1 : ms);
        System.out.println("layer scene 240x320, 64x64 map, 10 sprites: " + frames + " frames in " + ms + " ms, "
                + tenths / 10 + "." + tenths % 10 + " frames per second");
    }
}
