public class OneMain implements Runnable {
    public void run() {
        System.out.println("one");
    }
}
