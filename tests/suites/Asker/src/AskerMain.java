import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;
import javax.microedition.midlet.MIDlet;

// Prints what MIDlet.checkPermission answers for the reading and writing
// permissions, then opens a file of the card root1 for reading, which may
// ask the user first: on a thread of its own, since the open waits for
// the answer.
public class AskerMain extends MIDlet {
    static final String[] NAMES = {"javax.microedition.io.Connector.file.read",
            "javax.microedition.io.Connector.file.write"};

    protected void startApp() {
        for (int i = 0; i < NAMES.length; i++) {
            System.out.println(NAMES[i] + ": checkPermission " + checkPermission(NAMES[i]));
        }
        new Thread() {
            public void run() {
                String url = "file:///root1/asked.txt";
                try {
                    FileConnection c = (FileConnection) Connector.open(url, Connector.READ);
                    System.out.println(url + ": opened, exists " + c.exists());
                    c.close();
                } catch (Throwable t) {
                    System.out.println(url + ": " + t.getClass().getName());
                }
                notifyDestroyed();
            }
        }.start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
