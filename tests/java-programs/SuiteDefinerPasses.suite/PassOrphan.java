public class PassOrphan extends PassMissing implements Runnable {
    public void run() {
    }
}
