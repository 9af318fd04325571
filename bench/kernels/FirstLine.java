// Prints one line: the start-up mark of the benchmark script.
public final class FirstLine implements Runnable {
    public void run() {
        System.out.println("ready");
    }
}
