// With -Xexcept every exception is shown as it is thrown, caught or not.
public class Except implements Runnable {
    public void run() {
        try {
            throw new IllegalArgumentException("shown");
        } catch (IllegalArgumentException e) {
            System.out.println("caught " + e.getMessage());
        }
    }
}
