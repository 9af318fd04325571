package javax.microedition.lcdui;

// The five kinds of alert. The look-and-feel chooses the sound of each.
public class AlertType {
    public static final AlertType INFO = new AlertType();
    public static final AlertType WARNING = new AlertType();
    public static final AlertType ERROR = new AlertType();
    public static final AlertType ALARM = new AlertType();
    public static final AlertType CONFIRMATION = new AlertType();

    protected AlertType() {
    }

    public boolean playSound(Display display) {
        if (display == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentLookAndFeel().playAlertSound(this);
        }
    }
}
