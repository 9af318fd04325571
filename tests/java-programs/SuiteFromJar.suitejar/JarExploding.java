// Its static initialiser throws: the first use is an Error naming the
// class and what it threw, every later one NoClassDefFoundError.
public class JarExploding {
    static int value = explode();

    static int explode() {
        throw new IllegalStateException("from the initialiser");
    }
}
