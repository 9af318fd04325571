package javax.microedition.lcdui;

// One saved state of a Graphics. Records stay linked for reuse: a context
// keeps as many as its deepest nesting.
final class GraphicsState {
    int transX;
    int transY;
    int clipX1;
    int clipY1;
    int clipX2;
    int clipY2;
    int colour;
    int greyColour;
    int greyValue;
    int deviceColour;
    int stroke;
    Font font;
    GraphicsState next;
    GraphicsState previous;
}
