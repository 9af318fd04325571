public class SuiteSquare extends SuiteShape {
    public int area(int n) {
        return n * n;
    }
}
