public class Solo implements Runnable {
    public void run() {
        System.out.println("solo");
    }
}
