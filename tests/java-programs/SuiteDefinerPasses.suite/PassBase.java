public abstract class PassBase implements Runnable {
    protected abstract int value();

    public void run() {
        System.out.println(getClass().getName() + " " + value());
    }
}
