import javax.microedition.io.Connector;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// A messaging MIDlet as users have them: startApp opens its push port at
// once, whether a push or the user started it, and shows each text message
// it receives; a text starting "end" ends it. Registered for that port, it
// is started by a message while it is not running.
public class InboxMain extends MIDlet {
    private static final String PORT = "sms://:5480";
    private boolean started;

    protected void startApp() {
        if (started) {
            return;
        }
        started = true;
        System.out.println("Inbox: started");
        new Thread() {
            public void run() {
                read();
                notifyDestroyed();
            }
        }.start();
    }

    void read() {
        try {
            MessageConnection c = (MessageConnection) Connector.open(PORT);
            String text;
            do {
                Message m = c.receive();
                text = m instanceof TextMessage ? ((TextMessage) m).getPayloadText() : "(binary)";
                System.out.println("Inbox: " + text);
            } while (!text.startsWith("end"));
            c.close();
        } catch (Throwable t) {
            System.out.println("Inbox: " + t);
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
