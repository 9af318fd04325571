package javax.microedition.lcdui;

// An Alert's own command listener: any command ends the Alert and gives
// the screen back to the one that follows it.
final class AlertCommandListener implements CommandListener {
    private final Alert alert;

    AlertCommandListener(Alert alert) {
        this.alert = alert;
    }

    public void commandAction(Command c, Displayable d) {
        alert.dismiss();
    }
}
