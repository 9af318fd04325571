package javax.microedition.lcdui;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;

import com.vylo.vm.ResourceFinder;

// The argument cases of Graphics and Image, each with what it raises or
// gives, ranges near 2^31 included; the saved states, the hard clip and the
// scaler's stepper. In javax.microedition.lcdui to reach the package
// operations; run by the name GraphicsCases.args gives.
public class GraphicsCases implements Runnable {
    interface Case {
        Object run() throws Exception;
    }

    // A resource stream that tells whether it was closed, and may fail its reads.
    static final class TrackedStream extends ByteArrayInputStream {
        final boolean failing;
        boolean closed;

        TrackedStream(byte[] data, boolean failing) {
            super(data);
            this.failing = failing;
        }

        public synchronized int read(byte[] b, int off, int len) {
            if (failing) {
                throw new IllegalStateException();
            }
            return super.read(b, off, len);
        }

        public void close() throws IOException {
            closed = true;
            super.close();
        }
    }

    static TrackedStream lastOpened;

    static final class Resources extends ResourceFinder {
        public InputStream getResourceAsStream(String name) {
            lastOpened = new TrackedStream(new byte[] {1, 2, 3, 4, 5}, name.indexOf("failing") >= 0);
            return lastOpened;
        }
    }

    static String closedAfter(String name) {
        ResourceFinder before = ResourceFinder.installed();
        ResourceFinder.install(new Resources());
        String result;
        try {
            Image.createImage(name);
            result = "ok";
        } catch (Exception e) {
            result = e.getClass().getName();
        } finally {
            ResourceFinder.install(before);
        }
        return result + ", closed " + lastOpened.closed;
    }

    static void show(String what, Case c) {
        String result;
        try {
            Object value = c.run();
            result = value == null ? "ok" : value.toString();
        } catch (Exception e) {
            result = e.getClass().getName();
        }
        System.out.println(what + ": " + result);
    }

    static String clip(Graphics g) {
        return g.getClipX() + "," + g.getClipY() + " " + g.getClipWidth() + "x" + g.getClipHeight();
    }

    static String hex(int v) {
        return Integer.toHexString(v);
    }

    static int[] pixels(Image image) {
        int[] p = new int[image.getWidth() * image.getHeight()];
        image.getRGB(p, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
        return p;
    }

    static boolean samePixels(Image a, Image b) {
        int[] p = pixels(a);
        int[] q = pixels(b);
        if (p.length != q.length) {
            return false;
        }
        for (int i = 0; i < p.length; i++) {
            if (p[i] != q[i]) {
                return false;
            }
        }
        return true;
    }

    static String indexes(int[] values) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < values.length; i++) {
            b.append(i == 0 ? "" : " ").append(values[i]);
        }
        return b.toString();
    }

    public void run() {
        final Image canvas = Image.createImage(40, 30);
        final Graphics g = canvas.getGraphics();
        final Image immutable = Image.createImage(canvas);
        final Image icon;
        try {
            icon = Image.createImage("icon:phone");
        } catch (IOException e) {
            throw new RuntimeException();
        }

        // Colour and stroke.
        show("setColor(256, 0, 0)", new Case() { public Object run() throws Exception { g.setColor(256, 0, 0); return null; } });
        show("setColor(-1, 0, 0)", new Case() { public Object run() throws Exception { g.setColor(-1, 0, 0); return null; } });
        show("setColor(0x12345678) getColor", new Case() { public Object run() throws Exception { g.setColor(0x12345678); return hex(g.getColor()); } });
        show("setGrayScale(128) getGrayScale", new Case() { public Object run() throws Exception { g.setGrayScale(128); return "" + g.getGrayScale(); } });
        show("setGrayScale(256)", new Case() { public Object run() throws Exception { g.setGrayScale(256); return null; } });
        show("setColor(255, 0, 0) getGrayScale", new Case() { public Object run() throws Exception { g.setColor(255, 0, 0); return "" + g.getGrayScale(); } });
        show("setStrokeStyle(2)", new Case() { public Object run() throws Exception { g.setStrokeStyle(2); return null; } });
        show("setFont(null) default", new Case() { public Object run() throws Exception { g.setFont(null); return "" + (g.getFont() == Font.getDefaultFont()); } });
        show("getDisplayColor(0xFFFFFF)", new Case() { public Object run() throws Exception { return hex(g.getDisplayColor(0xFFFFFF)); } });

        // Clips.
        show("clipRect(0, 0, 0, 10)", new Case() { public Object run() throws Exception { g.reset(); g.clipRect(5, 6, 10, 10); g.clipRect(0, 0, 0, 10); return clip(g); } });
        show("clipRect overflowing width", new Case() { public Object run() throws Exception { g.reset(); g.clipRect(10, 0, 20, 30); g.clipRect(20, 0, 0x7FFFFFF0, 30); return clip(g); } });
        show("translate(10, 10) setClip(0, 0, 5, 5)", new Case() { public Object run() throws Exception {
            g.reset(); g.translate(10, 10); g.setClip(0, 0, 5, 5);
            return clip(g) + " absolute " + g.clipX1 + "," + g.clipY1 + "-" + g.clipX2 + "," + g.clipY2; } });
        show("setClip inside a hard clip", new Case() { public Object run() throws Exception {
            g.reset(); g.setClip(4, 4, 10, 10); g.setHardClip(); g.setClip(0, 0, 100, 100);
            String inside = clip(g);
            g.clearHardClip(); g.setClip(0, 0, 100, 100);
            return inside + " then cleared " + clip(g); } });

        // Saved states.
        show("three pushes, three pops", new Case() { public Object run() throws Exception {
            g.reset();
            StringBuffer b = new StringBuffer();
            for (int i = 1; i <= 3; i++) {
                g.translate(1, 1); g.setColor(i); g.clipRect(i, i, 30, 30); g.push_context();
            }
            g.translate(5, 5); g.setColor(0xFF); g.setClip(0, 0, 2, 2);
            for (int i = 0; i < 3; i++) {
                g.pop_context();
                b.append(g.getTranslateX()).append('/').append(g.getColor()).append('/').append(clip(g)).append(' ');
            }
            return b.toString().trim(); } });
        show("fourth pop", new Case() { public Object run() throws Exception { g.pop_context(); return null; } });
        show("pop into a narrower hard clip", new Case() { public Object run() throws Exception {
            g.reset(); g.setClip(0, 0, 10, 10); g.push_context();
            g.setClip(20, 20, 10, 10); g.setHardClip();
            g.pop_context();
            String r = clip(g);
            g.clearHardClip();
            return r; } });

        // Anchors.
        show("drawString HCENTER|VCENTER", new Case() { public Object run() throws Exception { g.reset(); g.drawString("x", 0, 0, Graphics.HCENTER | Graphics.VCENTER); return null; } });
        show("drawString anchor 0", new Case() { public Object run() throws Exception { g.drawString("x", 0, 0, 0); return null; } });
        show("drawString LEFT|RIGHT|TOP", new Case() { public Object run() throws Exception { g.drawString("x", 0, 0, Graphics.LEFT | Graphics.RIGHT | Graphics.TOP); return null; } });
        show("drawChar anchor 128", new Case() { public Object run() throws Exception { g.drawChar('x', 0, 0, 128 | Graphics.TOP | Graphics.LEFT); return null; } });
        show("drawString null", new Case() { public Object run() throws Exception { g.drawString(null, 0, 0, 0); return null; } });
        show("drawImage BASELINE", new Case() { public Object run() throws Exception { g.drawImage(immutable, 0, 0, Graphics.BASELINE | Graphics.LEFT); return null; } });
        show("drawImage VCENTER|HCENTER", new Case() { public Object run() throws Exception { g.drawImage(immutable, 0, 0, Graphics.VCENTER | Graphics.HCENTER); return null; } });
        show("drawImage null", new Case() { public Object run() throws Exception { g.drawImage(null, 0, 0, 0); return null; } });
        show("drawRegion onto its own image", new Case() { public Object run() throws Exception { g.drawRegion(canvas, 0, 0, 4, 4, 0, 10, 10, 0); return null; } });
        show("drawRegion transform 8", new Case() { public Object run() throws Exception { g.drawRegion(immutable, 0, 0, 4, 4, 8, 0, 0, 0); return null; } });

        // Ranges that would wrap.
        show("drawSubstring(\"abc\", 1, 0x7FFFFFFF)", new Case() { public Object run() throws Exception { g.drawSubstring("abc", 1, 0x7FFFFFFF, 0, 0, 0); return null; } });
        show("drawChars(char[3], 1, 0x7FFFFFFF)", new Case() { public Object run() throws Exception { g.drawChars(new char[3], 1, 0x7FFFFFFF, 0, 0, 0); return null; } });
        show("drawRegion(xs 1, w 0x7FFFFFFF)", new Case() { public Object run() throws Exception { g.drawRegion(immutable, 1, 0, 0x7FFFFFFF, 1, 0, 0, 0, 0); return null; } });
        show("createImage(image, 1, 0, 0x7FFFFFFF, 1, 0)", new Case() { public Object run() throws Exception { Image.createImage(immutable, 1, 0, 0x7FFFFFFF, 1, 0); return null; } });
        show("createRGBImage(int[1], 65536, 65536)", new Case() { public Object run() throws Exception { Image.createRGBImage(new int[1], 65536, 65536, false); return null; } });
        show("rgbNative(int[1], 65536, 65536)", new Case() { public Object run() throws Exception { Image.rgbNative(new ImmutableImage(), new int[1], 65536, 65536, false); return null; } });
        show("drawRGB(int[4], scan 0x7FFFFFFF)", new Case() { public Object run() throws Exception { g.drawRGB(new int[4], 0, 0x7FFFFFFF, 0, 0, 2, 2, false); return null; } });

        // copyArea.
        show("copyArea on a screen context", new Case() { public Object run() throws Exception {
            Graphics s = canvas.getGraphics(); s.setScreenGraphicsBehavior(true); s.copyArea(0, 0, 2, 2, 4, 4, 0); return null; } });
        show("copyArea without a destination", new Case() { public Object run() throws Exception {
            Graphics s = canvas.getGraphics(); s.resize(40, 30); s.copyArea(0, 0, 2, 2, 4, 4, 0); return null; } });
        show("drawing without a destination", new Case() { public Object run() throws Exception {
            Graphics s = canvas.getGraphics(); s.resize(40, 30); s.fillRect(0, 0, 40, 30); s.drawString("x", 0, 0, 0); return null; } });

        // Image factories.
        show("createImage(0, 5)", new Case() { public Object run() throws Exception { Image.createImage(0, 5); return null; } });
        show("createImage(5, -1)", new Case() { public Object run() throws Exception { Image.createImage(5, -1); return null; } });
        show("createImage(null image)", new Case() { public Object run() throws Exception { Image.createImage((Image) null); return null; } });
        show("createImage(immutable) same", new Case() { public Object run() throws Exception { return "" + (Image.createImage(immutable) == immutable); } });
        show("createImage(mutable) copy", new Case() { public Object run() throws Exception {
            Image c = Image.createImage(canvas);
            return (c != canvas) + " mutable " + c.isMutable() + " equal " + samePixels(c, canvas); } });
        show("createImage(null, 0, 0, 1, 1, 8)", new Case() { public Object run() throws Exception { Image.createImage(null, 0, 0, 1, 1, 8); return null; } });
        show("createImage(null, -1, 0, 1, 1, 0)", new Case() { public Object run() throws Exception { Image.createImage(null, -1, 0, 1, 1, 0); return null; } });
        show("createImage(null, 0, 0, 1, 1, 0)", new Case() { public Object run() throws Exception { Image.createImage(null, 0, 0, 1, 1, 0); return null; } });
        show("createImage(image, 0, 0, 0, 1, 0)", new Case() { public Object run() throws Exception { Image.createImage(immutable, 0, 0, 0, 1, 0); return null; } });
        show("createImage(immutable, whole, 0) same", new Case() { public Object run() throws Exception { return "" + (Image.createImage(immutable, 0, 0, 40, 30, 0) == immutable); } });
        show("createImage(mutable, whole, 0)", new Case() { public Object run() throws Exception {
            Image c = Image.createImage(canvas, 0, 0, 40, 30, 0); return (c != canvas) + " mutable " + c.isMutable(); } });
        show("createImage(image, 0, 0, 40, 30, 5) size", new Case() { public Object run() throws Exception {
            Image c = Image.createImage(immutable, 0, 0, 40, 30, 5); return c.getWidth() + "x" + c.getHeight(); } });
        show("createImage(byte[0], 0, 0)", new Case() { public Object run() throws Exception { Image.createImage(new byte[0], 0, 0); return null; } });
        show("createImage(byte[4], 0, 0)", new Case() { public Object run() throws Exception { Image.createImage(new byte[4], 0, 0); return null; } });
        show("createImage(byte[4], 4, 0)", new Case() { public Object run() throws Exception { Image.createImage(new byte[4], 4, 0); return null; } });
        show("createImage(byte[4], 5, 0)", new Case() { public Object run() throws Exception { Image.createImage(new byte[4], 5, 0); return null; } });
        show("createImage(byte[4], 2, 0x7FFFFFFF)", new Case() { public Object run() throws Exception { Image.createImage(new byte[4], 2, 0x7FFFFFFF); return null; } });
        show("createImage(null, 0, 1)", new Case() { public Object run() throws Exception { Image.createImage((byte[]) null, 0, 1); return null; } });
        show("createImage(PNG signature only)", new Case() { public Object run() throws Exception {
            byte[] d = {(byte) 0x89, 'P', 'N', 'G', 13, 10, 26, 10}; Image.createImage(d, 0, 8); return null; } });
        show("createImage(\"GIF\")", new Case() { public Object run() throws Exception { Image.createImage(new byte[] {'G', 'I', 'F'}, 0, 3); return null; } });
        show("createImage(unknown bytes)", new Case() { public Object run() throws Exception { Image.createImage(new byte[] {1, 2, 3, 4, 5, 6}, 0, 6); return null; } });
        show("createImage(stream of unknown bytes)", new Case() { public Object run() throws Exception {
            Image.createImage(new ByteArrayInputStream(new byte[5000])); return null; } });
        show("createImage(null stream)", new Case() { public Object run() throws Exception { Image.createImage((java.io.InputStream) null); return null; } });
        show("createImage(missing resource)", new Case() { public Object run() throws Exception { Image.createImage("/no/such.png"); return null; } });
        show("createImage(resource of unknown bytes)", new Case() { public Object run() throws Exception { return closedAfter("/junk.png"); } });
        show("createImage(resource failing to read)", new Case() { public Object run() throws Exception { return closedAfter("/failing.png"); } });
        show("createImage(null name)", new Case() { public Object run() throws Exception { Image.createImage((String) null); return null; } });
        show("createRGBImage(int[3], 2, 2)", new Case() { public Object run() throws Exception { Image.createRGBImage(new int[3], 2, 2, false); return null; } });
        show("createRGBImage(int[3], -1, 2)", new Case() { public Object run() throws Exception { Image.createRGBImage(new int[3], -1, 2, false); return null; } });
        show("createRGBImage(null, 1, 1)", new Case() { public Object run() throws Exception { Image.createRGBImage(null, 1, 1, false); return null; } });
        show("createRGBImage alpha round trip", new Case() { public Object run() throws Exception {
            Image c = Image.createRGBImage(new int[] {0x00FF0000, 0x8000FF00, 0xFF0000F8, 0xFFFFFFFF}, 2, 2, true);
            int[] p = pixels(c);
            return hex(p[0]) + " " + hex(p[1]) + " " + hex(p[2]) + " " + hex(p[3]); } });
        show("getGraphics of an immutable image", new Case() { public Object run() throws Exception { immutable.getGraphics(); return null; } });
        show("two contexts, same pixels", new Case() { public Object run() throws Exception {
            Image m = Image.createImage(4, 4);
            Graphics a = m.getGraphics();
            Graphics b = m.getGraphics();
            a.setColor(0xFF0000); a.fillRect(0, 0, 2, 2);
            b.setColor(0x0000FF); b.fillRect(2, 2, 2, 2);
            int[] p = pixels(m);
            return (a != b) + " " + hex(p[0]) + " " + hex(p[15]) + " " + hex(p[3]); } });
        show("getRGB(null)", new Case() { public Object run() throws Exception { immutable.getRGB(null, 0, 1, 0, 0, 1, 1); return null; } });
        show("getRGB outside", new Case() { public Object run() throws Exception { immutable.getRGB(new int[4], 0, 2, 39, 0, 2, 1); return null; } });
        show("getRGB array too small", new Case() { public Object run() throws Exception { immutable.getRGB(new int[1], 0, 2, 0, 0, 2, 1); return null; } });

        // "icon:" names: a 0 x 0 image without a store, which every native reads as empty.
        show("icon: size", new Case() { public Object run() throws Exception { return icon.getWidth() + "x" + icon.getHeight() + " store " + (icon.nativeStore != null); } });
        show("icon: drawImage", new Case() { public Object run() throws Exception { g.reset(); g.drawImage(icon, 0, 0, 0); return null; } });
        show("icon: drawRegion empty", new Case() { public Object run() throws Exception { g.drawRegion(icon, 0, 0, 0, 0, 0, 0, 0, 0); return null; } });
        show("icon: drawRegion 1 x 1", new Case() { public Object run() throws Exception { g.drawRegion(icon, 0, 0, 1, 1, 0, 0, 0, 0); return null; } });
        show("icon: getRGB 1 x 1", new Case() { public Object run() throws Exception { icon.getRGB(new int[1], 0, 1, 0, 0, 1, 1); return null; } });
        show("icon: copy", new Case() { public Object run() throws Exception { Image c = Image.createImage(icon); return c.getWidth() + "x" + c.getHeight(); } });
        show("icon: region", new Case() { public Object run() throws Exception { Image.createImage(icon, 0, 0, 1, 1, 0); return null; } });
        show("icon: regionNative", new Case() { public Object run() throws Exception {
            ImmutableImage c = new ImmutableImage(); Image.regionNative(c, icon, 0, 0, 1, 1, 0); return "store " + (c.nativeStore != null); } });
        show("icon: finalize", new Case() { public Object run() throws Exception { icon.finalize(); return null; } });

        // Drawing natives that hand over to another primitive.
        show("drawArc(90, -180) as (270, 180)", new Case() { public Object run() throws Exception {
            Image a = Image.createImage(30, 30);
            Image b = Image.createImage(30, 30);
            a.getGraphics().drawArc(2, 2, 24, 20, 90, -180);
            b.getGraphics().drawArc(2, 2, 24, 20, 270, 180);
            return "" + samePixels(a, b); } });
        show("drawRoundRect w 1 as drawRect", new Case() { public Object run() throws Exception {
            Image a = Image.createImage(10, 10);
            Image b = Image.createImage(10, 10);
            a.getGraphics().drawRoundRect(2, 2, 1, 5, 4, 4);
            b.getGraphics().drawRect(2, 2, 1, 5);
            return "" + samePixels(a, b); } });
        show("fillRoundRect w 2 as fillRect", new Case() { public Object run() throws Exception {
            Image a = Image.createImage(10, 10);
            Image b = Image.createImage(10, 10);
            Graphics ga = a.getGraphics();
            ga.setStrokeStyle(Graphics.DOTTED);
            ga.fillRoundRect(2, 2, 2, 5, 4, 4);
            b.getGraphics().fillRect(2, 2, 2, 5);
            return samePixels(a, b) + " stroke kept " + ga.getStrokeStyle(); } });

        // Scaling.
        show("scaleRow 4 to 10", new Case() { public Object run() throws Exception {
            int[] out = new int[10]; ImageScaler.scaleRow(new int[] {0, 1, 2, 3}, 0, 4, out, 0, 10); return indexes(out); } });
        show("scaleRow 10 to 4", new Case() { public Object run() throws Exception {
            int[] out = new int[4]; ImageScaler.scaleRow(new int[] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10, out, 0, 4); return indexes(out); } });
        show("scaleInto 2 x 2 to 4 x 3", new Case() { public Object run() throws Exception {
            Image src = Image.createRGBImage(new int[] {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 2, 2, false);
            Image dst = Image.createImage(4, 3);
            ImageScaler.scaleInto(src, dst, 4, 3);
            int[] p = pixels(dst);
            StringBuffer b = new StringBuffer();
            for (int i = 0; i < p.length; i++) {
                b.append(i == 0 ? "" : i % 4 == 0 ? " / " : " ").append(hex(p[i] & 0xFFFFFF));
            }
            return b.toString(); } });
    }
}
