package java.lang;

import com.vylo.util.StringUtil;
import com.vylo.vm.ResourceFinder;
import com.vylo.vm.SuiteResourceFinder;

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
    private static final int CTOR_ANY_PACKAGE = 0x4000;
    private static final int CTOR_OWN_CLASS_ONLY = 0x8000;
    private static final int PRIMITIVE = 0x1000000;
    private static final int ARRAY = 0x2000000;

    private Class() {
    }

    // A found class is initialised before it is returned. Classes of a suite
    // are only in the registry: the resource finder, when installed, just
    // throws the same exception.
    public static Class forName(String className) throws ClassNotFoundException {
        if (className == null) {
            throw new NullPointerException();
        }
        if (className.length() == 0 || className.indexOf('/') >= 0) {
            throw new ClassNotFoundException(className);
        }
        Class found = findLinked(className);
        if (found == null) {
            ResourceFinder finder = ResourceFinder.installed();
            if (finder instanceof SuiteResourceFinder) {
                ((SuiteResourceFinder) finder).findClass(className, false);
            }
            throw new ClassNotFoundException(className);
        }
        initialize(found);
        return found;
    }

    // Compiled code calls instantiate in place of this method, naming its own
    // class; only a private constructor is refused here.
    public Object newInstance() throws InstantiationException, IllegalAccessException {
        checkInstantiable();
        if ((flags & CTOR_OWN_CLASS_ONLY) != 0) {
            throw new IllegalAccessException();
        }
        return construct();
    }

    // newInstance as called from the code of the class caller: a private
    // constructor only from the class itself, one that is neither public nor
    // private only from the same package.
    public Object instantiate(Class caller) throws InstantiationException, IllegalAccessException {
        checkInstantiable();
        if (caller != this) {
            if ((flags & CTOR_OWN_CLASS_ONLY) != 0) {
                throw new IllegalAccessException();
            }
            if ((flags & CTOR_ANY_PACKAGE) == 0 && (caller == null || !samePackage(caller))) {
                throw new IllegalAccessException();
            }
        }
        return construct();
    }

    private void checkInstantiable() throws InstantiationException, IllegalAccessException {
        if ((flags & (INTERFACE | ABSTRACT | PRIMITIVE | ARRAY)) != 0) {
            throw new InstantiationException();
        }
        if (constructor == 0 || vtable == 0) {
            throw new IllegalAccessException();
        }
    }

    private boolean samePackage(Class other) {
        String mine = getName();
        String theirs = other.getName();
        int end = mine.lastIndexOf('.');
        return end == theirs.lastIndexOf('.') && mine.regionMatches(false, 0, theirs, 0, end < 0 ? 0 : end);
    }

    // The registry's linked class of that name, or null.
    private static native Class findLinked(String className);

    // Runs the static initialisers not yet run, superclasses first.
    private static native void initialize(Class cls);

    // A new object through the no-argument constructor.
    private native Object construct();

    // Resources come from the running suite's archive: a name without a
    // leading '/' is taken relative to this class's package.
    public java.io.InputStream getResourceAsStream(String name) {
        if (name == null) {
            throw new NullPointerException();
        }
        if (name.length() > 0 && name.charAt(0) != '/') {
            String className = getName();
            int dot = className.lastIndexOf('.');
            if (dot >= 0) {
                char[] prefix = new char[dot + 1];
                className.getChars(0, dot + 1, prefix, 0);
                for (int i = 0; i < dot; i++) {
                    if (prefix[i] == '.') {
                        prefix[i] = '/';
                    }
                }
                prefix[dot] = '/';
                name = new String(prefix) + name;
            }
        }
        String path;
        try {
            path = StringUtil.normalizePath(name, null);
        } catch (IllegalArgumentException climbsAboveTheRoot) {
            return null;
        }
        if (path.length() > 0 && path.charAt(0) == '/') {
            path = path.substring(1);
        }
        ResourceFinder finder = ResourceFinder.installed();
        return finder == null ? null : finder.getResourceAsStream(path);
    }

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
