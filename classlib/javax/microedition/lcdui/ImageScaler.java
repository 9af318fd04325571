package javax.microedition.lcdui;

// Nearest-neighbour scaling, a row at a time, by an integer stepper.
final class ImageScaler {
    private ImageScaler() {
    }

    static void scaleInto(Image src, Image dst, int w, int h) {
        drawScaled(dst.getGraphics(), src, 0, 0, w, h);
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
