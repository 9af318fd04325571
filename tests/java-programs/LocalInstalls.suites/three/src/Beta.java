public class Beta implements Runnable {
    public void run() {
        System.out.println("Beta");
    }
}
