public abstract class LoadedShape implements Runnable {
    protected int sides;

    public abstract int area(int n);

    public String name() {
        return "shape";
    }

    protected int next() {
        return 5;
    }

    public String probe(int n) {
        return name() + " sides=" + sides + " area=" + area(n);
    }

    public void run() {
        System.out.println(probe(next()));
    }
}
