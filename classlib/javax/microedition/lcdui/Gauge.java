package javax.microedition.lcdui;

// Skeleton: completed with the simple item kinds.
public class Gauge extends Item {
    public Gauge(String label, boolean interactive, int maxValue, int initialValue) {
        super(label);
    }

    // From the look-and-feel when the user moved the gauge.
    void setValueInternal(int value) {
    }
}
