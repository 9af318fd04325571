package javax.microedition.lcdui;

// The one Runnable a Display posts to its event loop.
final class DisplaySerialRunner implements Runnable {
    private final Display display;

    DisplaySerialRunner(Display display) {
        this.display = display;
    }

    public void run() {
        display.handleEvents();
    }
}
