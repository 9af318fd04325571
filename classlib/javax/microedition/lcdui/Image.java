package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.vm.Cleanup;

/**
 * An image: its size and the byte array holding the native record of its
 * RGB565 surface. The factories check their arguments, then one native
 * builds the pixels into the new object. When the collector drops an image,
 * finalize gives its surface back.
 */
public abstract class Image implements Cleanup {
    // The natives read these by their offsets: keep the order.
    int width;
    int height;
    byte[] nativeStore;

    Image() {
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        MutableImage image = new MutableImage();
        image.initMutable(width, height);
        return image;
    }

    public static Image createImage(Image source) {
        if (source instanceof ImmutableImage) {
            return source;
        }
        if (source == null) {
            throw new NullPointerException();
        }
        ImmutableImage image = new ImmutableImage();
        ImageFactory.copy(image, source);
        return image;
    }

    public static Image createImage(String name) throws IOException {
        ImmutableImage image = new ImmutableImage();
        try {
            ImageFactory.byName(image, name);
        } catch (IllegalArgumentException e) {
            throw new IOException();
        }
        return image;
    }

    public static Image createImage(byte[] data, int offset, int length) {
        // Compared by subtraction: offset + length may wrap. An empty range,
        // even of an empty array, is a range: the decoder refuses it.
        if (offset < 0 || offset > data.length || length < 0 || length > data.length - offset) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ImmutableImage image = new ImmutableImage();
        decodeNative(image, data, offset, length);
        return image;
    }

    public static Image createImage(InputStream stream) throws IOException {
        ImmutableImage image = new ImmutableImage();
        try {
            ImageFactory.fromStream(image, stream);
        } catch (IllegalArgumentException e) {
            throw new IOException();
        }
        return image;
    }

    public static Image createImage(Image image, int x, int y, int width, int height, int transform) {
        if ((transform & ~7) != 0) {
            throw new IllegalArgumentException();
        }
        if (x < 0 || y < 0) {
            throw new IllegalArgumentException();
        }
        int imageWidth = image.width;  // NullPointerException for a null image
        if (width > imageWidth - x || height > image.height - y) {
            throw new IllegalArgumentException();
        }
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        if (image instanceof ImmutableImage && x == 0 && y == 0 && width == imageWidth && height == image.height
                && transform == 0) {
            return image;
        }
        ImmutableImage result = new ImmutableImage();
        ImageFactory.region(result, image, x, y, width, height, transform);
        return result;
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        // In 64 bits: 65536 x 65536 must not wrap to 0.
        if ((long) width * height > rgb.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ImmutableImage image = new ImmutableImage();
        ImageFactory.rgb(image, rgb, width, height, processAlpha);
        return image;
    }

    public Graphics getGraphics() {
        throw new IllegalStateException();
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public boolean isMutable() {
        return false;
    }

    public native void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height);

    public native void finalize();

    static native void mutableNative(Image image, int width, int height);

    // A mutable image filled with the colour, its alpha kept below 255.
    static native void argbFillNative(Image image, int argb);

    static native void copyNative(Image image, int width, int height, Image source);

    static native void regionNative(Image image, Image source, int x, int y, int width, int height, int transform);

    static native void decodeNative(Image image, byte[] data, int offset, int length);

    static native void rgbNative(Image image, int[] argb, int width, int height, boolean processAlpha);

    static native Image iconNative(Image image, String name);
}
