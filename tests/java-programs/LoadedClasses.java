import com.vylo.io.BinaryInputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import com.vylo.vm.ClassPasses;

// Classes defined from class-file bytes while the system runs: the class
// files of LoadedClasses.suite are read from the home's file root, defined,
// prepared, verified and translated one step per call, then found by name
// and run: statics, a class initialiser, virtual, super and interface calls,
// and exceptions caught in loaded code and escaping from it. A collection
// between the calls keeps their statics.
public class LoadedClasses implements Runnable {
    static final String[] NAMES = {"LoadedShape", "LoadedSquare", "LoadedCounter"};

    public void run() {
        try {
            Class[] classes = new Class[NAMES.length];
            for (int i = 0; i < NAMES.length; i++) {
                classes[i] = ClassPasses.findClass(NAMES[i]);
                ClassPasses.parse(classes[i], read("/suite/" + NAMES[i].replace('.', '/') + ".class"));
            }
            for (int i = 0; i < classes.length; i++) {
                Class c = classes[i];
                Class[] interfaces = new Class[4];
                for (int k = 0; ClassPasses.interfaceName(c, k) != null; k++) {
                    interfaces[k] = ClassPasses.findClass(ClassPasses.interfaceName(c, k));
                }
                ClassPasses.setSupers(c, ClassPasses.findClass(ClassPasses.superName(c)), interfaces);
                ClassPasses.prepare(c);
            }
            for (int i = 0; i < classes.length; i++) {
                ClassPasses.verify(classes[i]);
                ClassPasses.setFlags(classes[i], ClassPasses.flags(classes[i]) | ClassPasses.VERIFIED);
            }
            for (int i = 0; i < classes.length; i++) {
                ClassPasses.compile(classes[i]);
                ClassPasses.setFlags(classes[i], ClassPasses.flags(classes[i]) | ClassPasses.COMPILED);
            }
            ClassPasses.finishRun();
            for (int i = 0; i < classes.length; i++) {
                ClassPasses.buildMethodTables(classes[i]);
                ClassPasses.setFlags(classes[i], ClassPasses.flags(classes[i]) | ClassPasses.TABLES_BUILT);
            }
            System.out.println("defined " + classes[2].getName() + ", state " + ClassPasses.state(classes[2]));

            Class counter = Class.forName("LoadedCounter");
            System.out.println("found " + (counter == classes[2]));
            Runnable p = (Runnable) counter.newInstance();
            p.run();
            System.gc();
            p.run();
            Runnable q = (Runnable) Class.forName("LoadedSquare").newInstance();
            q.run();
            System.gc();
            System.out.println(counter.getName() + " instance " + (p instanceof Runnable) + " " + (q instanceof Runnable) + " " + (q.getClass() == counter));
            p.run();
            try {
                p.run();
            } catch (IllegalStateException e) {
                System.out.println("caught from loaded code: " + e.getMessage());
            }
            try {
                Class.forName("LoadedAbsent");
            } catch (ClassNotFoundException e) {
                System.out.println("absent: " + e.getMessage());
            }
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static byte[] read(String path) throws java.io.IOException {
        int size = NativeFile.fileSize(path);
        byte[] data = new byte[size];
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        IOUtil.readFully(in, data, 0, size);
        in.close();
        return data;
    }
}
