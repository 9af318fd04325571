public class Gamma implements Runnable {
    public void run() {
        System.out.println("Gamma");
    }
}
