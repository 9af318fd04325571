import java.io.InputStream;
import java.io.OutputStream;

import javax.microedition.io.Connector;
import javax.microedition.io.PushRegistry;
import javax.microedition.io.StreamConnection;
import javax.microedition.io.StreamConnectionNotifier;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// Started by push: prints what is waiting for it, each text message
// buffered for its SMS port with its sender, and echoes the line of the
// connection its server socket accepted. Nothing waiting: an alarm.
public class PushEcho extends MIDlet {
    private static final String SMS = "sms://:5432";
    private static final String SOCKET = "socket://:5433";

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
            } else if (waiting[i].equals(SOCKET)) {
                echoLine();
            }
        }
    }

    void echoLine() {
        try {
            StreamConnectionNotifier server = (StreamConnectionNotifier) Connector.open(SOCKET);
            StreamConnection c = server.acceptAndOpen();
            InputStream in = c.openInputStream();
            OutputStream out = c.openOutputStream();
            StringBuffer line = new StringBuffer();
            for (int b = in.read(); b >= 0 && b != '\n'; b = in.read()) {
                line.append((char) b);
            }
            out.write(("echo: " + line + "\n").getBytes());
            out.flush();
            System.out.println("PushEcho: echoed " + line);
            c.close();
            server.close();
        } catch (Throwable t) {
            System.out.println("PushEcho: " + t);
        }
    }

    // Reads until the port has nothing buffered any more; a text starting
    // "more" announces another even when the last queued one is already in
    // the connection's inbox, which the registry no longer counts.
    void readMessages() {
        try {
            MessageConnection c = (MessageConnection) Connector.open(SMS);
            String text;
            do {
                Message m = c.receive();
                text = m instanceof TextMessage ? ((TextMessage) m).getPayloadText() : "(binary)";
                System.out.println("PushEcho: " + text + " from " + m.getAddress());
            } while (text.startsWith("more") || isWaiting());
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
