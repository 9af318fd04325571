package java.lang;

// A Class object is the class descriptor itself: these fields lie exactly
// where compiled code and the kernel read them.
public final class Class {
    private int flags;
    private String name;
    private Class superclass;
    private Class[] interfaces;
    private int instanceSize;
    private short depth;
    private short vtableLength;
    private int vtable;
    private int constructor;
    private int staticInit;
    private short classId;
    private short feature;
    private int initState;
    private short methodCount;
    private short fieldCount;

    private static final int INTERFACE = 0x200;
    private static final int ABSTRACT = 0x400;
    private static final int PRIMITIVE = 0x1000000;
    private static final int ARRAY = 0x2000000;

    private Class() {
    }

    public static native Class forName(String className) throws ClassNotFoundException;

    public native Object newInstance() throws InstantiationException, IllegalAccessException;

    public boolean isInstance(Object obj) {
        return obj != null && isAssignableFrom(obj.getClass());
    }

    public boolean isAssignableFrom(Class other) {
        if (other == this) {
            return true;
        }
        if (other == null) {
            throw new NullPointerException();
        }
        if (((flags | other.flags) & PRIMITIVE) != 0) {
            return false;
        }
        if (superclass == null) {
            return true;
        }
        if ((flags & ARRAY) != 0) {
            return (other.flags & ARRAY) != 0 && superclass.isAssignableFrom(other.superclass);
        }
        if ((other.flags & ARRAY) == 0 && other.depth > 1 && isAssignableFrom(other.superclass)) {
            return true;
        }
        if ((flags & INTERFACE) != 0 && other.interfaces != null) {
            for (int i = 0; i < other.interfaces.length; i++) {
                if (isAssignableFrom(other.interfaces[i])) {
                    return true;
                }
            }
        }
        return false;
    }

    public boolean isInterface() {
        return (flags & INTERFACE) != 0;
    }

    public boolean isArray() {
        return (flags & ARRAY) != 0;
    }

    public String getName() {
        if (name == null) {
            return "SystemClass" + classId;
        }
        return name;
    }

    public String toString() {
        if ((flags & INTERFACE) != 0) {
            return "interface " + getName();
        }
        if ((flags & PRIMITIVE) != 0) {
            return getName();
        }
        return "class " + getName();
    }
}
