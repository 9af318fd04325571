import javax.microedition.io.Connector;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// An unsigned suite's text message, on a thread of its own since the open
// and the send wait for the user's answers.
public class TexterMain extends MIDlet {
    protected void startApp() {
        new Thread() {
            public void run() {
                send();
                notifyDestroyed();
            }
        }.start();
    }

    void send() {
        try {
            MessageConnection c = (MessageConnection) Connector.open("sms://+15550100");
            TextMessage m = (TextMessage) c.newMessage(MessageConnection.TEXT_MESSAGE);
            m.setPayloadText("hello");
            c.send(m);
            c.close();
            System.out.println("send: sent");
        } catch (Throwable t) {
            System.out.println("send: " + t);
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
