import java.io.InputStream;

import com.vylo.vm.ResourceFinder;

// Class.forName's refusals and messages, one run of a static initialiser,
// newInstance of what cannot be made and of constructors by their access,
// and the resource names Class.getResourceAsStream hands to the finder.
public class ClassAccess implements Runnable {
    public void run() {
        String[] names = {null, "", "java/lang/String", "/", "no.such.Class", "ClassAccess$Counted", "java.lang.String"};
        for (int i = 0; i < names.length; i++) {
            try {
                Class c = Class.forName(names[i]);
                System.out.println("forName " + names[i] + ": " + c.getName());
            } catch (Throwable t) {
                System.out.println("forName " + names[i] + ": " + t);
            }
        }
        try {
            Class.forName("ClassAccess$Counted");
            Class.forName("ClassAccess$Counted");
        } catch (ClassNotFoundException e) {
            System.out.println("lost " + e);
        }
        System.out.println("initialised " + Counted.runs + " time(s)");

        Object[] classes = {
            "java.lang.Runnable", "ClassAccess$Blank", "[I", "[Ljava.lang.String;", "ClassAccess$Hidden",
            "ClassAccess$Near", "ClassAccess$Open", "com.vylo.lang.ImeiPropertyProvider", "java.lang.Class",
            "ClassAccess$Failing",
        };
        for (int i = 0; i < classes.length; i++) {
            String name = (String) classes[i];
            try {
                Object made = Class.forName(name).newInstance();
                System.out.println("newInstance " + name + ": made " + made.getClass().getName());
            } catch (Throwable t) {
                System.out.println("newInstance " + name + ": " + t);
            }
        }
        try {
            System.out.println("Hidden from itself: made " + Hidden.make().getClass().getName());
        } catch (Throwable t) {
            System.out.println("Hidden from itself: " + t);
        }

        String[] resources = {"icon.png", "/icon.png", "a\\b//./c/../d", "/../x", "x/../../y", "a/..", "", "/"};
        NameRecorder recorder = new NameRecorder();
        System.out.println("no finder: " + ClassAccess.class.getResourceAsStream("icon.png"));
        ResourceFinder.install(recorder);
        try {
            for (int i = 0; i < resources.length; i++) {
                recorder.asked = "nothing";
                InputStream in = ClassAccess.class.getResourceAsStream(resources[i]);
                System.out.println("resource " + resources[i] + ": " + in + ", asked " + recorder.asked);
            }
            recorder.asked = "nothing";
            "".getClass().getResourceAsStream("res/x.txt");
            System.out.println("from java.lang.String: asked " + recorder.asked);
            try {
                ClassAccess.class.getResourceAsStream(null);
            } catch (NullPointerException e) {
                System.out.println("null resource: " + e);
            }
            try {
                Class.forName("no.such.Class");
            } catch (ClassNotFoundException e) {
                System.out.println("with a finder: " + e);
            }
        } finally {
            ResourceFinder.install(null);
        }
    }

    static class Counted {
        static int runs;

        static {
            runs++;
        }
    }

    abstract static class Blank {
    }

    static class Hidden {
        private Hidden() {
        }

        static Object make() throws Exception {
            return Class.forName("ClassAccess$Hidden").newInstance();
        }
    }

    static class Near {
        Near() {
        }
    }

    public static class Open {
        public Open() {
        }
    }

    public static class Failing {
        public Failing() {
            throw new IllegalStateException("from the constructor");
        }
    }

    static class NameRecorder extends ResourceFinder {
        String asked;

        public InputStream getResourceAsStream(String name) {
            asked = "'" + name + "'";
            return null;
        }
    }
}
