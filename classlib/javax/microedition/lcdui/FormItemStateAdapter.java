package javax.microedition.lcdui;

// One item state change on its way to the Form's listener, as a serial
// call of the Display.
final class FormItemStateAdapter implements Runnable {
    private final Item item;
    private final Form form;

    FormItemStateAdapter(Form form, Item item) {
        this.item = item;
        this.form = form;
    }

    public void run() {
        form.fireItemStateChangedFromRunnable(item);
    }
}
