import java.io.InputStream;

// Runs from a JAR compiled on the device: finds its own classes by name
// (the initialiser runs once), makes instances, reads a resource of its
// JAR, misses an absent class by name, and meets a class whose initialiser
// throws.
public class SuiteFromJar implements Runnable {
    public void run() {
        try {
            Class first = Class.forName("JarHelper");
            Class second = Class.forName("JarHelper");
            System.out.println("same class " + (first == second));
            Object a = first.newInstance();
            Object b = second.newInstance();
            System.out.println(a + " " + b);
            InputStream in = getClass().getResourceAsStream("/greeting.txt");
            StringBuffer text = new StringBuffer();
            for (int c = in.read(); c >= 0 && c != '\n'; c = in.read()) {
                text.append((char) c);
            }
            in.close();
            System.out.println("resource: " + text);
            System.out.println("class file as resource: " + getClass().getResourceAsStream("/JarHelper.class"));
        } catch (Exception e) {
            System.out.println("unexpected " + e);
        }
        try {
            Class.forName("JarAbsent");
            System.out.println("JarAbsent found");
        } catch (ClassNotFoundException e) {
            System.out.println("ClassNotFoundException: " + e.getMessage());
        }
        for (int i = 0; i < 2; i++) {
            try {
                Class.forName("JarExploding");
                System.out.println("JarExploding initialised");
            } catch (Throwable t) {
                System.out.println(t);
            }
        }
    }
}
