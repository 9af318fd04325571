package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

// The steps between the public factories and the image natives, each
// filling a freshly allocated image.
final class ImageFactory {
    private static final String ICON_PREFIX = "icon:";
    private static final int GROWTH = 4096;

    private ImageFactory() {
    }

    static void copy(Image image, Image source) {
        image.width = source.width;
        image.height = source.height;
        if (source instanceof ImmutableImage) {
            ((ImmutableImage) image).alpha = ((ImmutableImage) source).alpha;
        } else if (((MutableImage) source).alpha != null) {
            byte[] plane = ((MutableImage) source).alpha;  // a snapshot: the source goes on changing
            byte[] copy = new byte[plane.length];
            System.arraycopy(plane, 0, copy, 0, plane.length);
            ((ImmutableImage) image).alpha = copy;
        }
        Image.copyNative(image, image.width, image.height, source);
    }

    static void region(ImmutableImage image, Image source, int x, int y, int w, int h, int transform) {
        if ((transform & 4) != 0) {
            image.width = h;
            image.height = w;
        } else {
            image.width = w;
            image.height = h;
        }
        if (source instanceof ImmutableImage && ((ImmutableImage) source).alpha != null
                || source instanceof MutableImage && ((MutableImage) source).alpha != null) {
            image.alpha = new byte[w * h];
        }
        Image.regionNative(image, source, x, y, w, h, transform);
    }

    static void rgb(Image image, int[] rgb, int w, int h, boolean processAlpha) {
        image.width = w;
        image.height = h;
        Image.rgbNative(image, rgb, w, h, processAlpha);
    }

    static void byName(Image image, String name) throws IOException {
        if (name.startsWith(ICON_PREFIX)) {
            Image.iconNative(image, name.substring(ICON_PREFIX.length()));
            return;
        }
        InputStream in = image.getClass().getResourceAsStream(name);
        if (in == null) {
            throw new IOException();
        }
        // Closed also when reading or decoding fails: the resource is ours.
        try {
            fromStream(image, in);
        } finally {
            in.close();
        }
    }

    // Reads the stream whole into a buffer one byte longer than it says it
    // holds (so a full read needs no growth), decodes it and closes it.
    static void fromStream(Image image, InputStream in) throws IOException {
        if (in == null) {
            throw new IOException();
        }
        byte[] buffer = new byte[in.available() + 1];
        int count = 0;
        while (true) {
            int n = in.read(buffer, count, buffer.length - count);
            if (n == -1) {
                break;
            }
            count += n;
            if (count == buffer.length) {
                byte[] larger = new byte[buffer.length + GROWTH];
                System.arraycopy(buffer, 0, larger, 0, count);
                buffer = larger;
            }
        }
        Image.decodeNative(image, buffer, 0, count);
        in.close();
    }
}
