public class LoadedSquare extends LoadedShape {
    public LoadedSquare() {
        sides = 4;
    }

    public int area(int n) {
        return n * n;
    }

    public String name() {
        return "square";
    }
}
