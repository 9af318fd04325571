public abstract class SuiteShape {
    public abstract int area(int n);
}
