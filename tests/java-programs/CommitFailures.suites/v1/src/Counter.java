public class Counter implements Runnable {
    public void run() {
        System.out.println("counter 1");
    }
}
