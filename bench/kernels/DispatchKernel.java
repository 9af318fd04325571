// Shapes in an array: an interface call and a virtual call on each, the
// virtual one writing the object's fields.
public final class DispatchKernel extends Kernel {
    interface Measured {
        int measure();
    }

    abstract static class Shape implements Measured {
        int w;
        int h;

        Shape(int w, int h) {
            this.w = w;
            this.h = h;
        }

        abstract void grow(int k);
    }

    static final class Rect extends Shape {
        Rect(int w, int h) {
            super(w, h);
        }

        public int measure() {
            return w * h;
        }

        void grow(int k) {
            w = (w + k) & 1023;
        }
    }

    static final class Square extends Shape {
        Square(int side) {
            super(side, side);
        }

        public int measure() {
            return w * w;
        }

        void grow(int k) {
            w = (w + k) & 511;
            h = w;
        }
    }

    static final class Tri extends Shape {
        Tri(int w, int h) {
            super(w, h);
        }

        public int measure() {
            return (w * h) >> 1;
        }

        void grow(int k) {
            h = (h ^ k) & 2047;
        }
    }

    public int run(int n) {
        Shape[] shapes = new Shape[16];
        for (int i = 0; i < 16; i++) {
            int kind = (i * 7) % 3;
            shapes[i] = kind == 0 ? (Shape) new Rect(i + 1, i + 3) : kind == 1 ? (Shape) new Square(i + 2) : new Tri(i + 5, i);
        }
        int acc = 0;
        for (int i = 0; i < n; i++) {
            Shape s = shapes[i & 15];
            Measured m = s;
            acc += m.measure();
            s.grow(i);
        }
        return acc;
    }
}
