public class Alpha implements Runnable {
    public void run() {
        System.out.println("Alpha");
    }
}
