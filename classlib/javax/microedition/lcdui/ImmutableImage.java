package javax.microedition.lcdui;

// An image made by decoding, copying, cutting or converting ARGB data; it
// never changes once made.
final class ImmutableImage extends Image {
    // One byte per pixel for images with transparency; filled natively.
    byte[] alpha;

    ImmutableImage() {
    }
}
