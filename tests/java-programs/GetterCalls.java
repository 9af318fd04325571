// Calls bound to getters (one field load and a return) on receivers of
// every field type, on null, and with many values live around them; and
// virtual calls whose receivers are of the declared class, of subclasses
// that override, and that throw on either path.
// The expected output is the host JVM's.
public class GetterCalls implements Runnable {
    static final class Box {
        boolean z;
        byte b;
        char c;
        short s;
        int i;
        float f;
        Object o;
        long j;
        private int hidden;

        Box(int seed) {
            z = (seed & 1) != 0;
            b = (byte) (seed * 37);
            c = (char) (seed * 4099);
            s = (short) (seed * -1234);
            i = seed * 1000003;
            f = seed / 8.0f;
            o = seed % 3 == 0 ? null : "o" + seed;
            j = seed * 0x100000001L;
            hidden = -seed;
        }

        boolean z() { return z; }
        byte b() { return b; }
        char c() { return c; }
        short s() { return s; }
        int i() { return i; }
        float f() { return f; }
        Object o() { return o; }
        long j() { return j; }
        private int hidden() { return hidden; }
        int viaPrivate() { return hidden() * 2; }
    }

    static class Animal {
        int legs = 4;
        String speak() { return "..."; }
        int legs() { return legs; }
    }

    static class Dog extends Animal {
        String speak() { return "woof"; }
    }

    static class Bird extends Animal {
        Bird() { legs = 2; }
        String speak() { throw new IllegalStateException("no song"); }
        int legs() { return legs + 0; }
    }

    static class Mute extends Animal {
    }

    public void run() {
        int acc = 17;
        for (int seed = -300; seed <= 300; seed += 7) {
            Box x = new Box(seed);
            Box y = new Box(seed + 1);
            int a = seed, b = seed * 3, c = seed ^ 0x55;
            acc = acc * 31 + a + b * (x.i() + c * (y.s() - x.b())) + (x.z() ? 1 : 0) + x.c() - y.c();
            acc = acc * 31 + (int) (x.f() * 8) + (x.o() == null ? 7 : x.o().hashCode()) + (int) (x.j() >> 7);
            acc = acc * 31 + x.viaPrivate() + (y.z() ? x.b() : y.b());
        }
        System.out.println("mixed " + acc);
        Box none = null;
        String[] names = {"z", "b", "c", "s", "i", "f", "o", "j", "private"};
        for (int k = 0; k < names.length; k++) {
            try {
                int v = 0;
                switch (k) {
                    case 0: v = none.z() ? 1 : 0; break;
                    case 1: v = none.b(); break;
                    case 2: v = none.c(); break;
                    case 3: v = none.s(); break;
                    case 4: v = none.i(); break;
                    case 5: v = (int) none.f(); break;
                    case 6: v = none.o() == null ? 0 : 1; break;
                    case 7: v = (int) none.j(); break;
                    default: v = none.viaPrivate(); break;
                }
                System.out.println(names[k] + " on null gave " + v);
            } catch (NullPointerException e) {
                System.out.println(names[k] + " on null threw");
            }
        }
        Integer boxed = null;
        for (int k = 0; k < 2; k++) {
            try {
                System.out.println("intValue " + boxed.intValue());
            } catch (NullPointerException e) {
                System.out.println("intValue on null threw");
            }
            boxed = new Integer(-5);
        }
        Animal[] zoo = {new Animal(), new Dog(), new Animal(), new Bird(), new Mute(), null, new Dog()};
        StringBuffer heard = new StringBuffer();
        int legs = 0;
        for (int round = 0; round < 3; round++) {
            for (int k = 0; k < zoo.length; k++) {
                Animal animal = zoo[k];
                try {
                    heard.append(animal.speak()).append(' ');
                    legs += animal.legs();
                } catch (IllegalStateException e) {
                    heard.append("[").append(e.getMessage()).append("] ");
                } catch (NullPointerException e) {
                    heard.append("[null] ");
                }
            }
        }
        System.out.println(heard.toString().trim());
        System.out.println("legs " + legs);
    }
}
