public class JarHelper {
    static int made;

    static {
        System.out.println("JarHelper initialised");
    }

    public JarHelper() {
        made++;
    }

    public String toString() {
        return "helper " + made;
    }
}
