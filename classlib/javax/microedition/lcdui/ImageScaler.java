package javax.microedition.lcdui;

// Nearest-neighbour scaling, a row at a time, by an integer stepper.
final class ImageScaler {
    private ImageScaler() {
    }

    static void scaleInto(Image src, Image dst, int w, int h) {
        drawScaled(dst.getGraphics(), src, 0, 0, w, h);
    }

    // Whether dst holds src stretched over the whole of it, just as
    // scaleInto draws it (the stepper's row r is r * sh / h).
    static boolean holdsScaled(Image dst, Image src) {
        int sw = src.getWidth();
        int sh = src.getHeight();
        int w = dst.getWidth();
        int h = dst.getHeight();
        int[] sourceRow = new int[sw];
        int[] scaledRow = new int[w];
        int[] heldRow = new int[w];
        for (int r = 0; r < h; r++) {
            src.getRGB(sourceRow, 0, sw, 0, r * sh / h, sw, 1);
            scaleRow(sourceRow, 0, sw, scaledRow, 0, w);
            dst.getRGB(heldRow, 0, w, 0, r, w, 1);
            for (int x = 0; x < w; x++) {
                if (heldRow[x] != scaledRow[x]) {
                    return false;
                }
            }
        }
        return true;
    }

    static void drawScaled(Graphics g, Image src, int x, int y, int w, int h) {
        if (w == 0 || h == 0) {
            return;
        }
        int sw = src.getWidth();
        int sh = src.getHeight();
        int[] sourceRow = new int[sw];
        int[] targetRow = new int[w];
        int step = sh / h;
        int remainder = sh % h;
        int error = 0;
        int sourceY = 0;
        int fetched = -1;
        for (int r = 0; r < h; r++) {
            // A source row is read only when it differs from the last one.
            if (sourceY != fetched) {
                src.getRGB(sourceRow, 0, sw, 0, sourceY, sw, 1);
                fetched = sourceY;
            }
            scaleRow(sourceRow, 0, sw, targetRow, 0, w);
            g.drawRGB(targetRow, 0, w, x, y + r, w, 1, true);
            sourceY += step;
            error += remainder;
            if (error >= h) {
                error -= h;
                sourceY++;
            }
        }
    }

    static void scaleRow(int[] src, int srcPos, int srcLen, int[] dst, int dstPos, int dstLen) {
        int step = srcLen / dstLen;
        int remainder = srcLen % dstLen;
        int error = 0;
        for (int i = 0; i < dstLen; i++) {
            dst[dstPos++] = src[srcPos];
            srcPos += step;
            error += remainder;
            if (error >= dstLen) {
                error -= dstLen;
                srcPos++;
            }
        }
    }
}
