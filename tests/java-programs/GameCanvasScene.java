package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;
import support.TestDisplay;

// A game loop on a shown GameCanvas: keys delivered as the form window
// would deliver them, read back by polling getKeyStates, move a sprite over
// a tiled map and the view window after it; every tenth flushed frame, as
// the look-and-feel's screen image holds it, equals a golden PNG of
// GameCanvasScene.home. Then flushed regions clamped to the buffer, and a
// rotation to landscape with a region of the new buffer flushed. In
// com.vylo.midp.lcdui to see the screen image.
public class GameCanvasScene implements Runnable {
    static final int TILE = 16;
    static final int COLUMNS = 24;
    static final int ROWS = 30;
    static final int STEP = 6;

    // Per stretch of ten frames: the keys held through it, and a key pressed
    // and released between two polls in its middle (0 for none).
    static final int[][] SCRIPT = {
        {Canvas.RIGHT, 0}, {Canvas.DOWN, Canvas.FIRE}, {Canvas.DOWN, 0}, {Canvas.LEFT, Canvas.FIRE},
    };

    // The picture native of GraphicsPictures.
    static native String compare(Image image, String name);

    private Display display;

    static final class Scene extends GameCanvas {
        Scene() {
            super(true);
        }

        Graphics graphics() {
            return getGraphics();
        }

        protected void sizeChanged(int w, int h) {
        }
    }

    // Eight tiles of 16 x 16: a colour each, with a mark in one corner.
    static Image tiles() {
        Image m = Image.createImage(64, 32);
        Graphics g = m.getGraphics();
        for (int k = 0; k < 8; k++) {
            int x = (k % 4) * TILE;
            int y = (k / 4) * TILE;
            g.setColor(40 + k * 25, 200 - k * 20, 90 + (k & 3) * 40);
            g.fillRect(x, y, TILE, TILE);
            g.setColor(0x202020);
            g.fillRect(x + (k & 1) * 10, y + (k & 2) * 4, 6, 4);
        }
        return Image.createImage(m);
    }

    // Two 20 x 20 frames: a ring and a filled disc, transparent around them.
    static Image frames() {
        int[] argb = new int[40 * 20];
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 20; x++) {
                int d = (x - 10) * (x - 10) + (y - 10) * (y - 10);
                argb[y * 40 + x] = d < 90 && d > 40 ? 0xFFE03030 : 0;
                argb[y * 40 + 20 + x] = d < 90 ? 0xFF2040F0 : 0;
            }
        }
        return Image.createRGBImage(argb, 40, 20, true);
    }

    static TiledLayer map(Image tiles) {
        TiledLayer t = new TiledLayer(COLUMNS, ROWS, tiles, TILE, TILE);
        for (int r = 0; r < ROWS; r++) {
            for (int c = 0; c < COLUMNS; c++) {
                t.setCell(c, r, 1 + (c * 3 + r * 5) % 8);
            }
        }
        int water = t.createAnimatedTile(5);
        t.fillCells(4, 6, 6, 3, water);
        return t;
    }

    public void run() {
        display = TestDisplay.start();
        Scene canvas = new Scene();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(canvas);
        }
        settle();

        Image tiles = tiles();
        Image frames = frames();
        TiledLayer map = map(tiles);
        Sprite player = new Sprite(frames, 20, 20);
        Sprite other = new Sprite(frames, 20, 20);
        other.setFrame(1);
        other.setPosition(200, 300);
        LayerManager layers = new LayerManager();
        layers.append(player);
        layers.append(other);
        layers.append(map);
        int px = 100;
        int py = 140;
        int fires = 0;
        Graphics g = canvas.graphics();
        int frame = 0;
        for (int stretch = 0; stretch < SCRIPT.length; stretch++) {
            int held = canvas.getKeyCode(SCRIPT[stretch][0]);
            UiAccess.fireKeyPressed(canvas, held);
            for (int i = 0; i < 10; i++) {
                if (i == 5 && SCRIPT[stretch][1] != 0) {
                    int tapped = canvas.getKeyCode(SCRIPT[stretch][1]);
                    UiAccess.fireKeyPressed(canvas, tapped);
                    UiAccess.fireKeyReleased(canvas, tapped);
                }
                int keys = canvas.getKeyStates();
                px += ((keys & GameCanvas.RIGHT_PRESSED) != 0 ? STEP : 0) - ((keys & GameCanvas.LEFT_PRESSED) != 0 ? STEP : 0);
                py += ((keys & GameCanvas.DOWN_PRESSED) != 0 ? STEP : 0) - ((keys & GameCanvas.UP_PRESSED) != 0 ? STEP : 0);
                if ((keys & GameCanvas.FIRE_PRESSED) != 0) {
                    fires++;
                    player.nextFrame();
                }
                map.setAnimatedTile(-1, 5 + (frame & 1));
                player.setPosition(px, py);
                int vx = Math.max(0, Math.min(COLUMNS * TILE - 240, px - 110));
                int vy = Math.max(0, Math.min(ROWS * TILE - 320, py - 150));
                layers.setViewWindow(vx, vy, 240, 320);
                layers.paint(g, 0, 0);
                canvas.flushGraphics();
                frame++;
                if (frame % 10 == 0) {
                    System.out.println("frame " + frame + " at " + px + "," + py + ": "
                            + compare(NativeLookAndFeel.canvasImage, "gamecanvas-" + frame) + "; pixels unlike the model "
                            + unlikeModel(tiles, frames, vx, vy, px, py, fires & 1, 5 + ((frame - 1) & 1)));
                }
            }
            UiAccess.fireKeyReleased(canvas, held);
        }
        System.out.println("FIRE seen " + fires + " times");
        regions(canvas);
        rotation();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    static int[] pixels(Image image) {
        int[] rgb = new int[image.getWidth() * image.getHeight()];
        image.getRGB(rgb, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
        return rgb;
    }

    // The sprite pixel at world (x, y) when opaque, else 0.
    static int spritePixel(int[] frames, int frame, int sx, int sy, int x, int y) {
        if (x < sx || y < sy || x >= sx + 20 || y >= sy + 20) {
            return 0;
        }
        int p = frames[(y - sy) * 40 + frame * 20 + x - sx];
        return (p >>> 24) == 0xFF ? p : 0;
    }

    // The frame worked out pixel by pixel from the tile and sprite images,
    // without the layers: the screen image's pixels that differ from it.
    static int unlikeModel(Image tileImage, Image frameImage, int vx, int vy, int px, int py, int playerFrame,
            int water) {
        int[] tiles = pixels(tileImage);
        int[] frames = pixels(frameImage);
        Image shown = NativeLookAndFeel.canvasImage;
        int w = shown.getWidth();
        int h = shown.getHeight();
        int[] row = new int[w];
        int differing = 0;
        for (int y = 0; y < h; y++) {
            shown.getRGB(row, 0, w, 0, y, w, 1);
            for (int x = 0; x < w; x++) {
                int wx = vx + x;
                int wy = vy + y;
                int expected = spritePixel(frames, playerFrame, px, py, wx, wy);
                if (expected == 0) {
                    expected = spritePixel(frames, 1, 200, 300, wx, wy);
                }
                if (expected == 0) {
                    int c = wx / TILE;
                    int r = wy / TILE;
                    boolean wet = c >= 4 && c < 10 && r >= 6 && r < 9;
                    int k = (wet ? water : 1 + (c * 3 + r * 5) % 8) - 1;
                    expected = tiles[((k / 4) * TILE + wy % TILE) * 64 + (k % 4) * TILE + wx % TILE];
                }
                differing += (row[x] & 0xFFFFFF) == (expected & 0xFFFFFF) ? 0 : 1;
            }
        }
        return differing;
    }

    // The screen image's pixels of colour rgb: their count and bounds.
    static String seen(int rgb) {
        Image shown = NativeLookAndFeel.canvasImage;
        int w = shown.getWidth();
        int h = shown.getHeight();
        int[] row = new int[w];
        int count = 0;
        int x1 = w;
        int y1 = h;
        int x2 = -1;
        int y2 = -1;
        for (int y = 0; y < h; y++) {
            shown.getRGB(row, 0, w, 0, y, w, 1);
            for (int x = 0; x < w; x++) {
                if ((row[x] & 0xFFFFFF) == rgb) {
                    count++;
                    x1 = Math.min(x1, x);
                    y1 = Math.min(y1, y);
                    x2 = Math.max(x2, x);
                    y2 = Math.max(y2, y);
                }
            }
        }
        return count == 0 ? "none" : count + " pixels in (" + x1 + ", " + y1 + ") - (" + x2 + ", " + y2 + ")";
    }

    private void regions(Scene canvas) {
        Graphics g = canvas.graphics();
        g.setColor(0x0000F8);
        g.fillRect(0, 0, 240, 320);
        canvas.flushGraphics();
        g.setColor(0xF80000);
        g.fillRect(0, 0, 240, 320);
        canvas.flushGraphics(-10, -10, 20, 20);
        System.out.println("flushGraphics (-10, -10, 20, 20): " + seen(0xF80000));
        canvas.flushGraphics(240, 0, 5, 5);
        System.out.println("flushGraphics (240, 0, 5, 5): " + seen(0xF80000));
        canvas.repaint();
        canvas.serviceRepaints();
        System.out.println("repaint: " + seen(0xF80000));
        try {
            canvas.paint(null);
        } catch (NullPointerException e) {
            System.out.println("paint (null): " + e);
        }
    }

    // The rotation as the look-and-feel tells it: a context from before it
    // draws into the landscape buffer, whose right half is then flushed.
    private void rotation() {
        Scene canvas = new Scene();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(canvas);
        }
        settle();
        Graphics older = canvas.graphics();
        older.setColor(0x0000F8);
        older.fillRect(0, 0, 240, 320);
        canvas.flushGraphics();
        ScreenRotation.notifySizeChanged(canvas, 320, 240);
        older.setColor(0x00FC00);
        older.fillRect(160, 0, 160, 240);
        canvas.flushGraphics(160, 0, 160, 240);
        System.out.println("after the rotation, the right half flushed: " + seen(0x00FC00) + " of the screen image "
                + NativeLookAndFeel.canvasImage.getWidth() + " x " + NativeLookAndFeel.canvasImage.getHeight());
        older.setColor(0xF80000);
        older.fillRect(0, 200, 320, 40);
        try {
            canvas.flushGraphics(0, 120, 320, 200);
            System.out.println("the lower rows flushed: " + seen(0xF80000));
        } catch (RuntimeException e) {
            System.out.println("the lower rows not flushed: " + e);
        }
    }

    private void settle() {
        TestDisplay.settle(display);
    }
}
