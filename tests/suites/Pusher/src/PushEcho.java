import javax.microedition.io.Connector;
import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// Started by push: prints what is waiting for it, and each text message
// buffered for its SMS port with its sender. Nothing waiting: an alarm.
public class PushEcho extends MIDlet {
    private static final String SMS = "sms://:5432";

    protected void startApp() {
        new Thread() {
            public void run() {
                echo();
                notifyDestroyed();
            }
        }.start();
    }

    void echo() {
        String[] waiting = PushRegistry.listConnections(true);
        System.out.println("PushEcho: started, " + waiting.length + " connection(s) waiting");
        for (int i = 0; i < waiting.length; i++) {
            if (waiting[i].equals(SMS)) {
                readMessages();
            }
        }
    }

    // Reads until the port has nothing buffered any more.
    void readMessages() {
        try {
            MessageConnection c = (MessageConnection) Connector.open(SMS);
            do {
                Message m = c.receive();
                String text = m instanceof TextMessage ? ((TextMessage) m).getPayloadText() : "(binary)";
                System.out.println("PushEcho: " + text + " from " + m.getAddress());
            } while (isWaiting());
            c.close();
        } catch (Throwable t) {
            System.out.println("PushEcho: " + t);
        }
    }

    private static boolean isWaiting() {
        String[] waiting = PushRegistry.listConnections(true);
        for (int i = 0; i < waiting.length; i++) {
            if (waiting[i].equals(SMS)) {
                return true;
            }
        }
        return false;
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
