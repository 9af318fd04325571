import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// One game-like frame after another into a 240 x 320 off-screen image:
// a background fill, rectangles, lines, text and an alpha sprite drawn
// thirty times. Prints frames per second over the seconds asked for
// (property vylo.bench.seconds, default 5) after one frame of warm-up.
public class GraphicsScene implements Runnable {
    static final int W = 240;
    static final int H = 320;

    static Image sprite() {
        int[] argb = new int[24 * 24];
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 24; x++) {
                int dx = x - 12;
                int dy = y - 12;
                int d = dx * dx + dy * dy;
                int alpha = d > 144 ? 0 : d > 100 ? 0x80 : 0xFF;
                argb[y * 24 + x] = alpha << 24 | (x * 10) << 16 | (y * 10) << 8 | 0x40;
            }
        }
        return Image.createRGBImage(argb, 24, 24, true);
    }

    static void frame(Graphics g, Image sprite, int n) {
        g.setColor(0x102040);
        g.fillRect(0, 0, W, H);
        for (int i = 0; i < 20; i++) {
            g.setColor((i * 37 + n) & 0xFF, 0x80, (i * 11) & 0xFF);
            g.fillRect((i * 23 + n) % W, (i * 41) % H, 30, 20);
        }
        g.setColor(0xFFFFFF);
        for (int i = 0; i < 20; i++) {
            g.drawLine(0, i * 16, W - 1, (i * 16 + n) % H);
        }
        for (int i = 0; i < 6; i++) {
            g.drawString("Score " + (n * 10 + i), 4, 40 * i, Graphics.TOP | Graphics.LEFT);
        }
        for (int i = 0; i < 30; i++) {
            g.drawImage(sprite, (i * 31 + n * 3) % W, (i * 53 + n) % H, Graphics.VCENTER | Graphics.HCENTER);
        }
    }

    public void run() {
        String s = System.getProperty("vylo.bench.seconds");
        long seconds = s == null ? 5 : Long.parseLong(s);
        Image screen = Image.createImage(W, H);
        Graphics g = screen.getGraphics();
        g.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM));
        Image sprite = sprite();
        frame(g, sprite, 0);
        long start = System.currentTimeMillis();
        long end = start + seconds * 1000;
        int frames = 0;
        long now;
        do {
            frame(g, sprite, ++frames);
            now = System.currentTimeMillis();
        } while (now < end);
        long ms = now - start;
        long tenths = frames * 10000L / (ms == 0 ? 1 : ms);
        System.out.println("graphics scene 240x320: " + frames + " frames in " + ms + " ms, " + tenths / 10 + "."
                + tenths % 10 + " frames per second");
    }
}
