package javax.microedition.lcdui;

// Pictures drawn into mutable images through the public drawing API, each
// compared pixel for pixel with a golden PNG of GraphicsPictures.home.
// In javax.microedition.lcdui to set a hard clip; run by the name
// GraphicsPictures.args gives.
public class GraphicsPictures implements Runnable {
    static native String compare(Image image, String name);

    // A screen's paint routine: every primitive and text, under a
    // translation, a clipRect, and a setClip inside a hard clip.
    static final class Scene {
        void paint(Graphics g) {
            int w = g.getClipWidth();
            int h = g.getClipHeight();
            g.setColor(0xFFFFFF);
            g.fillRect(0, 0, w, h);
            g.translate(4, 6);
            g.setColor(200, 30, 30);
            g.drawLine(0, 0, 40, 18);
            g.drawRect(44, 0, 20, 14);
            g.fillRect(68, 0, 20, 14);
            g.setColor(0x2040C0);
            g.drawRoundRect(92, 0, 24, 16, 8, 8);
            g.fillRoundRect(120, 0, 24, 16, 10, 6);
            g.setColor(0x108020);
            g.drawArc(0, 22, 30, 20, 30, 240);
            g.fillArc(34, 22, 30, 20, 90, -135);
            g.fillTriangle(70, 42, 84, 22, 98, 42);
            g.setStrokeStyle(Graphics.DOTTED);
            g.setColor(0x000000);
            g.drawLine(102, 22, 146, 42);
            g.drawRect(102, 22, 44, 20);
            g.drawArc(102, 22, 44, 20, 0, 360);
            g.fillRect(150, 22, 6, 20);  // fills stay solid
            g.setStrokeStyle(Graphics.SOLID);
            g.setGrayScale(96);
            g.drawString("Vylo", 0, 48, Graphics.TOP | Graphics.LEFT);
            g.setColor(0x8000A0);
            g.drawSubstring("-centre-", 1, 6, 80, 48, Graphics.TOP | Graphics.HCENTER);
            g.drawChar('R', 150, 64, Graphics.BASELINE | Graphics.RIGHT);
            g.drawChars(new char[] {'a', 'b', 'c', 'd'}, 1, 2, 110, 76, Graphics.BOTTOM | Graphics.LEFT);
            // clipRect cuts what follows to a band; setClip inside the hard
            // clip can never reach beyond it.
            g.clipRect(0, 80, 70, 12);
            g.setColor(0xE0A000);
            g.fillRect(-10, 70, 200, 40);
            g.setColor(0x0080A0);
            g.setHardClip();
            g.clearHardClip();
            g.push_context();
            g.setClip(80, 78, 60, 16);
            g.setHardClip();
            g.setClip(0, 0, 1000, 1000);
            g.fillArc(70, 70, 90, 40, 0, 360);
            g.pop_context();
        }
    }

    // 12 x 8, no two transforms alike: a gradient with a marked corner.
    static Image source() {
        Image m = Image.createImage(12, 8);
        Graphics g = m.getGraphics();
        for (int x = 0; x < 12; x++) {
            g.setColor(x * 20, 40, 255 - x * 20);
            g.drawLine(x, 0, x, 7);
        }
        g.setColor(0xFFFF00);
        g.fillRect(0, 0, 4, 3);
        g.setColor(0x000000);
        g.drawLine(0, 7, 11, 7);
        return Image.createImage(m);
    }

    static Image sprite() {
        int[] argb = new int[10 * 10];
        for (int y = 0; y < 10; y++) {
            for (int x = 0; x < 10; x++) {
                int dx = x - 5;
                int dy = y - 5;
                int d = dx * dx + dy * dy;
                argb[y * 10 + x] = d > 20 ? 0 : d > 12 ? 0x80FF0000 : 0xFF0000FF;
            }
        }
        return Image.createRGBImage(argb, 10, 10, true);
    }

    static Image paint() {
        Image image = Image.createImage(176, 112);
        new Scene().paint(image.getGraphics());
        return image;
    }

    static Image transforms() {
        Image image = Image.createImage(176, 96);
        Graphics g = image.getGraphics();
        g.setColor(0xD0D0D0);
        g.fillRect(0, 0, 176, 96);
        Image src = source();
        for (int t = 0; t < 8; t++) {
            g.drawRegion(src, 0, 0, 12, 8, t, 4 + t * 20, 4, Graphics.TOP | Graphics.LEFT);
            g.drawRegion(src, 2, 1, 8, 6, t, 4 + t * 20, 24, Graphics.TOP | Graphics.LEFT);
        }
        int[] anchors = {Graphics.TOP | Graphics.LEFT, Graphics.TOP | Graphics.HCENTER, Graphics.TOP | Graphics.RIGHT,
            Graphics.VCENTER | Graphics.LEFT, Graphics.VCENTER | Graphics.HCENTER, Graphics.BOTTOM | Graphics.RIGHT, 0};
        g.setColor(0xFF0000);
        for (int i = 0; i < anchors.length; i++) {
            int x = 14 + i * 24;
            g.drawImage(src, x, 60, anchors[i]);
            g.drawLine(x, 60, x, 60);
            g.drawRegion(src, 0, 0, 12, 8, 5, x, 84, anchors[i]);
            g.drawLine(x, 84, x, 84);
        }
        g.drawImage(sprite(), 160, 60, Graphics.VCENTER | Graphics.HCENTER);
        return image;
    }

    static Image rgb() {
        Image image = Image.createImage(64, 32);
        Graphics g = image.getGraphics();
        g.setColor(0x00A000);
        g.fillRect(0, 0, 64, 32);
        int[] data = new int[20 * 20];
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 20; x++) {
                data[y * 20 + x] = (x * 12) << 24 | 0xFF0000 | (y * 12) << 8;
            }
        }
        g.drawRGB(data, 0, 20, 4, 6, 20, 20, false);
        g.drawRGB(data, 0, 20, 30, 6, 20, 20, true);
        g.translate(50, 2);
        g.drawRGB(data, 5, 20, 0, 0, 10, 10, true);
        return image;
    }

    static Image copies() {
        Image image = Image.createImage(64, 48);
        Graphics g = image.getGraphics();
        for (int i = 0; i < 8; i++) {
            g.setColor(i * 30, 255 - i * 30, i * 15);
            g.fillRect(i * 4, 0, 4, 24);
        }
        // Down-right and up-left over their own source, then an anchor.
        g.copyArea(0, 0, 20, 12, 6, 4, Graphics.TOP | Graphics.LEFT);
        g.copyArea(10, 10, 20, 12, 4, 6, Graphics.TOP | Graphics.LEFT);
        g.translate(0, 24);
        g.copyArea(0, -24, 32, 10, 63, 23, Graphics.BOTTOM | Graphics.RIGHT);
        return image;
    }

    public void run() {
        System.out.println("paint: " + compare(paint(), "paint"));
        System.out.println("transforms: " + compare(transforms(), "transforms"));
        System.out.println("rgb: " + compare(rgb(), "rgb"));
        System.out.println("copyArea: " + compare(copies(), "copyarea"));
    }
}
