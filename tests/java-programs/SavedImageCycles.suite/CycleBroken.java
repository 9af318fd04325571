// A class of the suite whose superclass the suite lacks: it fails when
// compiled, and again the same way when installed from the image.
public class CycleBroken extends CycleGone {
    public String toString() {
        return "broken";
    }
}
