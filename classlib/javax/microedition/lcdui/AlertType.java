package javax.microedition.lcdui;

// Skeleton: completed with Alert.
public class AlertType {
    protected AlertType() {
    }
}
