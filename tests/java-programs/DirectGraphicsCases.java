import com.nokia.mid.ui.DirectGraphics;
import com.nokia.mid.ui.DirectUtils;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// DirectGraphics over mutable images: manipulations against drawRegion with
// the transform they stand for, the 1-bit grey formats there and back, the
// 16-bit pixels, ARGB shapes, pixel reads and the ranges refused.
public class DirectGraphicsCases implements Runnable {
    static final int H = DirectGraphics.FLIP_HORIZONTAL;
    static final int V = DirectGraphics.FLIP_VERTICAL;

    // manipulation, the transform it must draw like
    static final int[][] MANIPULATIONS = {{0, 0}, {H, 2}, {V, 1}, {90, 6}, {180, 3}, {270, 5}, {90 | H, 7},
        {270 | V, 7}, {180 | H | V, 0}, {90 | V, 4}, {270 | H, 4}, {H | V, 3}, {90 | H | V, 5}, {180 | H, 1}};

    static String outcome(Runnable r) {
        try {
            r.run();
            return "ok";
        } catch (RuntimeException e) {
            String name = e.getClass().getName();
            String message = e.getMessage();
            return name.substring(name.lastIndexOf('.') + 1) + (message != null ? " \"" + message + "\"" : "");
        }
    }

    static String hex(int v) {
        return Integer.toHexString(v).toUpperCase();
    }

    static Image white(int w, int h, int rgb) {
        Image image = Image.createImage(w, h);
        Graphics g = image.getGraphics();
        g.setColor(rgb);
        g.fillRect(0, 0, w, h);
        return image;
    }

    static int[] pixels(Image image) {
        int[] p = new int[image.getWidth() * image.getHeight()];
        image.getRGB(p, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
        return p;
    }

    static boolean same(Image a, Image b) {
        int[] p = pixels(a);
        int[] q = pixels(b);
        for (int i = 0; i < p.length; i++) {
            if (p[i] != q[i]) {
                return false;
            }
        }
        return true;
    }

    // 7 x 4, no two transforms alike, with a transparent and a blended pixel.
    static Image source() {
        int[] argb = new int[7 * 4];
        for (int i = 0; i < argb.length; i++) {
            argb[i] = 0xFF000000 | (i * 9) << 16 | (200 - i * 7) << 8 | (i * i % 256);
        }
        argb[3] = 0;
        argb[9] = 0x80FF00FF;
        return Image.createRGBImage(argb, 7, 4, true);
    }

    void basics() {
        Image image = white(4, 4, 0xFFFFFF);
        Graphics g = image.getGraphics();
        DirectGraphics dg = DirectUtils.getDirectGraphics(g);
        System.out.println("null: " + DirectUtils.getDirectGraphics(null) + ", distinct: "
                + (dg != DirectUtils.getDirectGraphics(g)) + ", native format " + dg.getNativePixelFormat());
        dg.setARGBColor(0x80FF0000);
        System.out.println("setARGBColor 0x80FF0000: alpha " + hex(dg.getAlphaComponent()) + ", colour "
                + hex(g.getColor()));
        g.fillRect(0, 0, 2, 2);
        System.out.println("then fillRect over white: " + hex(pixels(image)[0]));
        Image red = DirectUtils.createImage(10, 10, 0x00FF0000);
        System.out.println("createImage (10, 10, 0x00FF0000): " + hex(pixels(red)[55]) + " mutable " + red.isMutable()
                + ", 0 wide: " + outcome(new Runnable() {
                    public void run() {
                        DirectUtils.createImage(0, 10, 0);
                    }
                }));
        int[] colours = {0x00000000, 0x80FF0000, 0xFF00FF00};
        StringBuffer made = new StringBuffer("createImage starts with the ARGB colour:");
        for (int i = 0; i < colours.length; i++) {
            made.append(' ').append(hex(colours[i])).append(" -> ")
                    .append(hex(pixels(DirectUtils.createImage(3, 3, colours[i]))[4]));
        }
        System.out.println(made);
        // Over a transparent image ARGB drawing blends into the image's own
        // alpha; the image then draws over white with what it holds.
        Image clear = DirectUtils.createImage(4, 4, 0);
        Graphics cg = clear.getGraphics();
        DirectGraphics cd = DirectUtils.getDirectGraphics(cg);
        cd.fillTriangle(0, 0, 3, 0, 0, 3, 0x80FF0000);
        int once = pixels(clear)[0];
        cd.setARGBColor(0x80FF0000);
        cg.fillRect(0, 0, 1, 1);
        int twice = pixels(clear)[0];
        cg.setColor(0x0000FF);
        cg.fillRect(1, 0, 1, 1);
        Image onWhite = white(4, 4, 0xFFFFFF);
        onWhite.getGraphics().drawImage(clear, 0, 0, Graphics.TOP | Graphics.LEFT);
        int[] shown = pixels(onWhite);
        System.out.println("ARGB fills on a transparent image: half red " + hex(once) + ", again " + hex(twice)
                + ", opaque blue " + hex(pixels(clear)[1]) + ", untouched " + hex(pixels(clear)[15])
                + "; drawn over white: " + hex(shown[0]) + " " + hex(shown[1]) + " " + hex(shown[15]));
        System.out.println("createImage of bytes keeps the decoder's checks: " + outcome(new Runnable() {
            public void run() {
                DirectUtils.createImage(new byte[4], 2, 0x7FFFFFFF);
            }
        }) + ", " + outcome(new Runnable() {
            public void run() {
                DirectUtils.createImage(new byte[] {'G', 'I', 'F'}, 0, 3);
            }
        }));
    }

    void manipulations() {
        final Image src = source();
        int agree = 0;
        for (int i = 0; i < MANIPULATIONS.length; i++) {
            Image a = white(16, 16, 0x336699);
            Image b = white(16, 16, 0x336699);
            DirectUtils.getDirectGraphics(a.getGraphics()).drawImage(src, 8, 8, Graphics.HCENTER | Graphics.VCENTER,
                    MANIPULATIONS[i][0]);
            b.getGraphics().drawRegion(src, 0, 0, 7, 4, MANIPULATIONS[i][1], 8, 8, Graphics.HCENTER | Graphics.VCENTER);
            if (same(a, b)) {
                agree++;
            } else {
                System.out.println("differs: manipulation " + hex(MANIPULATIONS[i][0]));
            }
        }
        System.out.println("drawImage: " + agree + " of " + MANIPULATIONS.length + " manipulations as drawRegion");
        Image a = white(16, 16, 0x336699);
        Image b = white(16, 16, 0x336699);
        DirectUtils.getDirectGraphics(a.getGraphics()).drawImage(src, 3, 2, 0, 0);
        b.getGraphics().drawImage(src, 3, 2, Graphics.TOP | Graphics.LEFT);
        Image c = white(16, 16, 0x336699);
        Image d = white(16, 16, 0x336699);
        DirectUtils.getDirectGraphics(c.getGraphics()).drawImage(src, 8, 2, Graphics.RIGHT, 0);
        d.getGraphics().drawImage(src, 8, 2, Graphics.TOP | Graphics.RIGHT);
        final DirectGraphics dg = DirectUtils.getDirectGraphics(a.getGraphics());
        System.out.println("anchor 0 as TOP | LEFT: " + same(a, b) + ", RIGHT as TOP | RIGHT: " + same(c, d)
                + "; rotation 45: " + outcome(new Runnable() {
                    public void run() {
                        dg.drawImage(src, 0, 0, 0, 45);
                    }
                }) + ", 0x8000: " + outcome(new Runnable() {
                    public void run() {
                        dg.drawImage(src, 0, 0, 0, 0x8000);
                    }
                }) + ", BASELINE: " + outcome(new Runnable() {
                    public void run() {
                        dg.drawImage(src, 0, 0, Graphics.BASELINE, 0);
                    }
                }) + ", null: " + outcome(new Runnable() {
                    public void run() {
                        dg.drawImage(null, 0, 0, 0, 0);
                    }
                }));
        Image own = white(8, 8, 0x00FF00);
        Graphics og = own.getGraphics();
        og.setColor(0xFF0000);
        og.fillRect(0, 0, 2, 2);
        int[] before = pixels(own);
        DirectUtils.getDirectGraphics(og).drawImage(own, 1, 1, 0, 0);
        int[] after = pixels(own);
        boolean unchanged = true;
        for (int i = 0; i < before.length; i++) {
            unchanged &= before[i] == after[i];
        }
        System.out.println("drawImage onto its own surface draws nothing: " + unchanged);
    }

    void shortPixels() {
        // 565 pixels drawn with each manipulation, against drawRegion of the
        // same pixels drawn untransformed.
        short[] p = new short[5 * 3 + 2];
        for (int i = 0; i < p.length; i++) {
            p[i] = (short) (i * 0x0841 * 3 + i * 0x1000);
        }
        Image plain = white(5, 3, 0);
        DirectUtils.getDirectGraphics(plain.getGraphics()).drawPixels(p, false, 2, 5, 0, 0, 5, 3, 0,
                DirectGraphics.TYPE_USHORT_565_RGB);
        short[] back = new short[15];
        DirectUtils.getDirectGraphics(plain.getGraphics()).getPixels(back, 0, 5, 0, 0, 5, 3,
                DirectGraphics.TYPE_USHORT_565_RGB);
        boolean kept = true;
        for (int i = 0; i < 15; i++) {
            kept &= back[i] == p[i + 2];
        }
        int agree = 0;
        for (int i = 0; i < MANIPULATIONS.length; i++) {
            Image a = white(12, 12, 0x808080);
            Image b = white(12, 12, 0x808080);
            Graphics ga = a.getGraphics();
            ga.translate(1, 2);
            ga.clipRect(1, 0, 6, 7);
            DirectUtils.getDirectGraphics(ga).drawPixels(p, false, 2, 5, 0, 1, 5, 3, MANIPULATIONS[i][0],
                    DirectGraphics.TYPE_USHORT_565_RGB);
            Graphics gb = b.getGraphics();
            gb.translate(1, 2);
            gb.clipRect(1, 0, 6, 7);
            gb.drawRegion(plain, 0, 0, 5, 3, MANIPULATIONS[i][1], 0, 1, Graphics.TOP | Graphics.LEFT);
            agree += same(a, b) ? 1 : 0;
        }
        System.out.println("565 read back unchanged: " + kept + "; drawPixels clipped: " + agree + " of "
                + MANIPULATIONS.length + " manipulations as drawRegion");
        Image w = white(4, 1, 0xFFFFFF);
        DirectGraphics dg = DirectUtils.getDirectGraphics(w.getGraphics());
        dg.drawPixels(new short[] {(short) 0x8F00, 0x0F00, (short) 0xF0F0, 0x0123}, true, 0, 4, 0, 0, 4, 1, 0,
                DirectGraphics.TYPE_USHORT_4444_ARGB);
        int[] q = pixels(w);
        System.out.println("4444 with transparency over white: " + hex(q[0]) + " " + hex(q[1]) + " " + hex(q[2]) + " "
                + hex(q[3]));
        dg.drawPixels(new short[] {(short) 0x8F00, 0x00F0}, false, 0, 2, 0, 0, 2, 1, 0,
                DirectGraphics.TYPE_USHORT_4444_ARGB);
        dg.drawPixels(new short[] {0x000F}, true, 0, 1, 2, 0, 1, 1, 0, DirectGraphics.TYPE_USHORT_444_RGB);
        q = pixels(w);
        System.out.println("4444 without, 444 with transparency: " + hex(q[0]) + " " + hex(q[1]) + " " + hex(q[2]));
        short[] read = new short[3];
        dg.getPixels(read, 0, 3, 0, 0, 3, 1, DirectGraphics.TYPE_USHORT_4444_ARGB);
        short[] read444 = new short[1];
        dg.getPixels(read444, 0, 1, 2, 0, 1, 1, DirectGraphics.TYPE_USHORT_444_RGB);
        int[] wide = {-1, -1, -1, -1, -1, -1};
        dg.getPixels(wide, 0, 3, 2, 0, 3, 2, DirectGraphics.TYPE_INT_8888_ARGB);
        System.out.println("read 4444: " + hex(read[0] & 0xFFFF) + " " + hex(read[1] & 0xFFFF) + " "
                + hex(read[2] & 0xFFFF) + ", 444: " + hex(read444[0]) + "; 8888 past the edge: " + hex(wide[0]) + " "
                + hex(wide[1]) + " " + hex(wide[2]) + " " + hex(wide[3]));
    }

    static String bits(byte[] b) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            s.append(hex(b[i] & 0xFF | 0x100).substring(1));
        }
        return s.toString();
    }

    // Both 1-bit formats drawn onto white and read back; with a mask the
    // background stays where its bits are clear.
    void grayBits() {
        int[][] shapes = {{DirectGraphics.TYPE_BYTE_1_GRAY, 3, 16, 10, 3, 7}, {DirectGraphics.TYPE_BYTE_1_GRAY_VERTICAL,
            0, 6, 5, 11, 12}};
        for (int k = 0; k < shapes.length; k++) {
            int format = shapes[k][0];
            int offset = shapes[k][1];
            int scan = shapes[k][2];
            int w = shapes[k][3];
            int h = shapes[k][4];
            byte[] src = new byte[shapes[k][5]];
            byte[] mask = new byte[src.length];
            for (int i = 0; i < src.length; i++) {
                src[i] = (byte) (i * 0x6B + 0x35);
                mask[i] = (byte) (i * 0x29 + 0xC3);
            }
            Image image = white(w + 2, h + 2, 0xFFFFFF);
            DirectGraphics dg = DirectUtils.getDirectGraphics(image.getGraphics());
            dg.drawPixels(src, null, offset, scan, 1, 1, w, h, 0, format);
            byte[] back = new byte[src.length];
            for (int i = 0; i < back.length; i++) {
                back[i] = (byte) (src[i] ^ 0xFF);  // every bit wrong before the read
            }
            byte[] backMask = new byte[src.length];
            dg.getPixels(back, backMask, offset, scan, 1, 1, w, h, format);
            byte[] expected = new byte[src.length];
            for (int i = 0; i < src.length; i++) {
                expected[i] = (byte) (src[i] ^ 0xFF);
            }
            // Only the region's bits are read: rebuild them bit by bit.
            for (int r = 0; r < h; r++) {
                for (int c = 0; c < w; c++) {
                    int bit = format == 1 ? offset + r * scan + c : offset + (r >> 3) * scan * 8 + c * 8 + (r & 7);
                    int m = format == 1 ? 0x80 >> (bit & 7) : 1 << (bit & 7);
                    expected[bit >> 3] = (byte) ((expected[bit >> 3] & ~m) | (src[bit >> 3] & m));
                }
            }
            System.out.println("format " + format + ": read back " + bits(back).equals(bits(expected)) + ", mask "
                    + bits(backMask));
            Image masked = white(w + 2, h + 2, 0x00FF00);
            DirectUtils.getDirectGraphics(masked.getGraphics()).drawPixels(src, mask, offset, scan, 1, 1, w, h, 0,
                    format);
            int[] p = pixels(masked);
            int right = 0;
            for (int r = 0; r < h; r++) {
                for (int c = 0; c < w; c++) {
                    int bit = format == 1 ? offset + r * scan + c : offset + (r >> 3) * scan * 8 + c * 8 + (r & 7);
                    int m = format == 1 ? 0x80 >> (bit & 7) : 1 << (bit & 7);
                    // white through ARGB4444 keeps the top 4 bits of each channel
                    int want = (mask[bit >> 3] & m) == 0 ? 0xFF00FC00 : (src[bit >> 3] & m) != 0 ? 0xFF000000
                            : 0xFFF0F0F0;
                    right += p[(r + 1) * (w + 2) + c + 1] == want ? 1 : 0;
                }
            }
            System.out.println("format " + format + " with a mask: " + right + " of " + w * h + " pixels right");
        }
        Image black = white(9, 2, 0);
        byte[] all = new byte[3];
        DirectUtils.getDirectGraphics(black.getGraphics()).getPixels(all, null, 0, 9, 0, 0, 9, 2,
                DirectGraphics.TYPE_BYTE_1_GRAY);
        System.out.println("all black 9 x 2: " + bits(all));
    }

    void shapes() {
        Image image = white(12, 12, 0xFFFFFF);
        Graphics g = image.getGraphics();
        g.setColor(0x0000FF);
        DirectGraphics dg = DirectUtils.getDirectGraphics(g);
        dg.drawTriangle(1, 1, 10, 1, 1, 10, 0x00FF0000);
        dg.fillTriangle(1, 1, 10, 1, 1, 10, 0x00FF0000);
        dg.fillPolygon(new int[] {1, 10, 1}, 0, new int[] {1, 1, 10}, 0, 3, 0x00FF0000);
        int[] p = pixels(image);
        boolean blank = true;
        for (int i = 0; i < p.length; i++) {
            blank &= p[i] == 0xFFF8FCF8;
        }
        dg.drawTriangle(1, 1, 10, 1, 1, 10, 0x80FF0000);
        p = pixels(image);
        System.out.println("alpha 0 draws nothing: " + blank + "; 0x80 triangle: edge " + hex(p[12 + 5]) + " inside "
                + hex(p[3 * 12 + 3]) + "; colour after " + hex(g.getColor()));
        g.fillRect(0, 11, 1, 1);
        dg.fillTriangle(4, 4, 10, 4, 4, 10, 0xFF00FF00);
        dg.fillPolygon(new int[] {0, 0, 5, 3, 3}, 2, new int[] {9, 9, 9, 11, 11}, 1, 3, 0xFFFF0000);
        dg.drawPolygon(new int[] {8, 11, 11}, 0, new int[] {8, 8, 11}, 0, 3, 0xFF000000);
        p = pixels(image);
        System.out.println("then fillRect " + hex(p[11 * 12]) + ", fillTriangle " + hex(p[5 * 12 + 5]) + ", fillPolygon "
                + hex(p[10 * 12 + 3]) + ", drawPolygon " + hex(p[8 * 12 + 9]) + " " + hex(p[10 * 12 + 10]));
    }

    void refusals() {
        final DirectGraphics dg = DirectUtils.getDirectGraphics(white(8, 8, 0xFFFFFF).getGraphics());
        final short[] s = new short[10];
        final int[] n = new int[10];
        final int big = 0x7FFFFFFF;
        String[] names = {"int drawPixels of null", "short rotation 45", "short format 888", "short offset past end",
            "short scanlength wrapping", "short null", "int getPixels wrapping", "int getPixels format 565",
            "short getPixels wrapping", "short getPixels at -1", "polygon xOffset + n wrapping",
            "polygon yOffset + n wrapping", "polygon null", "byte offset + rows past end", "byte format 2",
            "byte scanlength below width", "byte mask too short", "byte getPixels at -1"};
        Runnable[] cases = {new Runnable() {
            public void run() {
                dg.drawPixels((int[]) null, false, -1, -1, 0, 0, -1, -1, 45, 0);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(s, false, 0, 1, 0, 0, 1, 1, 45, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(s, false, 0, 1, 0, 0, 1, 1, 0, 888);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(s, false, 11, 1, 0, 0, 0, 0, 0, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(s, false, 1, big, 0, 0, 1, 3, 0, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels((short[]) null, false, 0, 1, 0, 0, 1, 1, 0, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.getPixels(n, 1, big, 0, 0, 1, 3, 8888);
            }
        }, new Runnable() {
            public void run() {
                dg.getPixels(n, 0, 1, 0, 0, 1, 1, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.getPixels(s, 2, big, 0, 0, 2, 3, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.getPixels(s, 0, 1, -1, 0, 1, 1, 565);
            }
        }, new Runnable() {
            public void run() {
                dg.fillPolygon(n, 2, n, 0, big, 0xFF000000);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPolygon(n, 0, n, 2, big, 0xFF000000);
            }
        }, new Runnable() {
            public void run() {
                dg.fillPolygon(null, 0, n, 0, 1, 0xFF000000);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(new byte[2], null, 2, 5, 0, 0, 5, 3, 0, 1);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(new byte[2], null, 0, 5, 0, 0, 5, 3, 0, 2);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(new byte[2], null, 0, 4, 0, 0, 5, 3, 0, 1);
            }
        }, new Runnable() {
            public void run() {
                dg.drawPixels(new byte[2], new byte[1], 0, 5, 0, 0, 5, 3, 0, 1);
            }
        }, new Runnable() {
            public void run() {
                dg.getPixels(new byte[2], null, 0, 5, -1, 0, 5, 3, 1);
            }
        }};
        for (int i = 0; i < cases.length; i++) {
            System.out.println(names[i] + ": " + outcome(cases[i]));
        }
    }

    public void run() {
        basics();
        manipulations();
        shortPixels();
        grayBits();
        shapes();
        refusals();
    }
}
