// A class whose start-up initialiser fails. Its name sorts before the
// library's, so without a fixed order it would start before the console.
public class StartupFailure {
    static final int VALUE = compute();

    static int compute() {
        throw new IllegalStateException("start-up initialiser failed");
    }
}
