// The first program: one line through System.out.
public class Hello implements Runnable {
    public void run() {
        System.out.println("Hello, world");
    }
}
