import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;
import javax.microedition.midlet.MIDlet;

// An unsigned suite opens a new file of the card root1 for reading and
// writing, on a thread of its own since the open waits for the user's
// answer.
public class FilerMain extends MIDlet {
    protected void startApp() {
        new Thread() {
            public void run() {
                open("file:///root1/new.txt", Connector.READ_WRITE);
                notifyDestroyed();
            }
        }.start();
    }

    static void open(String url, int mode) {
        try {
            FileConnection c = (FileConnection) Connector.open(url, mode);
            System.out.println(url + ": opened, exists " + c.exists());
            c.close();
        } catch (Throwable t) {
            System.out.println(url + ": " + t.getClass().getName());
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
