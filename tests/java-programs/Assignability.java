// Class.isAssignableFrom and its neighbours over a table of classes:
// arrays of primitives and of references, interfaces with superinterfaces,
// and classes that inherit interfaces from their superclass.
public class Assignability implements Runnable {
    interface Shape {
    }

    interface Polygon extends Shape {
    }

    interface Named {
    }

    static class Square implements Polygon {
    }

    static class Tile extends Square implements Named {
    }

    static abstract class Blank {
    }

    static final Object[][] CLASSES = {
        {"Object", Object.class},
        {"String", String.class},
        {"Runnable", Runnable.class},
        {"Thread", Thread.class},
        {"Shape", Shape.class},
        {"Polygon", Polygon.class},
        {"Named", Named.class},
        {"Square", Square.class},
        {"Tile", Tile.class},
        {"Blank", Blank.class},
        {"int[]", new int[0].getClass()},
        {"long[]", new long[0].getClass()},
        {"int[][]", new int[0][].getClass()},
        {"Object[]", new Object[0].getClass()},
        {"String[]", new String[0].getClass()},
        {"Object[][]", new Object[0][].getClass()},
        {"String[][]", new String[0][].getClass()},
        {"Shape[]", new Shape[0].getClass()},
        {"Square[]", new Square[0].getClass()},
        {"Tile[]", new Tile[0].getClass()},
    };

    public void run() {
        // One line per class: the classes it is assignable from.
        for (int i = 0; i < CLASSES.length; i++) {
            Class to = (Class) CLASSES[i][1];
            StringBuffer line = new StringBuffer();
            line.append(CLASSES[i][0]).append(" from:");
            for (int j = 0; j < CLASSES.length; j++) {
                if (to.isAssignableFrom((Class) CLASSES[j][1])) {
                    line.append(' ').append(CLASSES[j][0]);
                }
            }
            System.out.println(line.toString());
        }
        for (int i = 0; i < CLASSES.length; i++) {
            Class c = (Class) CLASSES[i][1];
            System.out.println(CLASSES[i][0] + ": " + c.getName() + " | " + c + " | array " + c.isArray()
                    + " | interface " + c.isInterface());
        }
        Object[] instances = {"s", new Tile(), new Square(), new int[1], new String[1], new Tile[1], null};
        for (int i = 0; i < instances.length; i++) {
            StringBuffer line = new StringBuffer();
            line.append("instance ").append(i).append(" of:");
            for (int j = 0; j < CLASSES.length; j++) {
                if (((Class) CLASSES[j][1]).isInstance(instances[i])) {
                    line.append(' ').append(CLASSES[j][0]);
                }
            }
            System.out.println(line.toString());
        }
        try {
            Object.class.isAssignableFrom(null);
            System.out.println("null accepted");
        } catch (NullPointerException e) {
            System.out.println("null: NullPointerException");
        }
    }
}
