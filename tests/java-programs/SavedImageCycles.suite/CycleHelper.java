// The other class of the cycled suite.
public class CycleHelper {
    private final Object lock = new Object();

    public synchronized String describe(int n) {
        synchronized (lock) {
            return "helper " + (n * n) + " " + getClass().getName();
        }
    }
}
