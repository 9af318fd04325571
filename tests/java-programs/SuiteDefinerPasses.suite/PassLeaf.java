public class PassLeaf extends PassBase {
    static int runs;
    static String label = "leaf";

    protected int value() {
        runs++;
        return label.length() * 100 + runs;
    }
}
