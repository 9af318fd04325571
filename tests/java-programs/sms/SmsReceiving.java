import java.io.InterruptedIOException;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

// Receiving over the store that store_driver.py feeds (SmsReceiving.steps):
// the program asks for each step by sending its name to 0000. A message
// leaves the store once a receive has returned it or a rule dropped it (a
// full inbox, a ninth message in pieces, a repeated segment): the segments
// of messages never completed stay there (SmsReceiving.store).
public class SmsReceiving implements Runnable, MessageListener {
    int notifications;

    static MessageConnection server(int port) throws Exception {
        return (MessageConnection) Connector.open("sms://:" + port);
    }

    static void ask(String step) throws Exception {
        MessageConnection control = (MessageConnection) Connector.open("sms://" + "0000");
        TextMessage m = (TextMessage) control.newMessage(MessageConnection.TEXT_MESSAGE);
        m.setPayloadText(step);
        control.send(m);
        control.close();
    }

    static String show(Message m) {
        String payload;
        if (m instanceof TextMessage) {
            payload = "text \"" + escaped(((TextMessage) m).getPayloadText()) + "\"";
        } else {
            byte[] data = ((BinaryMessage) m).getPayloadData();
            StringBuffer b = new StringBuffer("binary");
            for (int i = 0; i < data.length; i++) {
                b.append(' ').append(Integer.toHexString(data[i] & 0xff));
            }
            payload = b.toString();
        }
        return m.getAddress() + " " + payload + (m.getTimestamp() == null ? " without a time" : "");
    }

    // The console shows ASCII only.
    static String escaped(String s) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c < 32 || c > 126) {
                b.append("\\u").append(Integer.toHexString(c));
            } else {
                b.append(c);
            }
        }
        return b.toString();
    }

    static void receive(MessageConnection c, int n) throws Exception {
        for (int i = 0; i < n; i++) {
            System.out.println("  " + show(c.receive()));
        }
    }

    public void notifyIncomingMessage(MessageConnection c) {
        notifications++;
    }

    public void run() {
        try {
            steps();
        } catch (Exception e) {
            System.out.println("failed: " + e);
            e.printStackTrace();
        }
        System.exit(0);
    }

    void steps() throws Exception {
        // 6000 is older than 6002 and 6009, whose messages were waiting
        // before the run: its marker comes after all of theirs.
        MessageConnection marker = server(6000);
        MessageConnection waiting = server(6002);
        MessageConnection full = server(6009);
        ask("marker");
        System.out.println("marker: " + show(marker.receive()));

        waiting.setMessageListener(this);
        System.out.println("three waiting: " + notifications + " notifications");
        receive(waiting, 3);

        System.out.println("a full inbox:");
        receive(full, 8);
        ask("after-full");
        receive(full, 1);

        MessageConnection open = server(6001);
        ask("text-binary");
        System.out.println("text and binary:");
        receive(open, 2);

        blockedReceives();

        MessageConnection ordered = server(6006);
        ask("five");
        System.out.println("five in order:");
        receive(ordered, 5);

        MessageConnection joined = server(6007);
        ask("segments");
        System.out.println("segments out of order, a duplicate, a missing one:");
        receive(joined, 2);

        MessageConnection partials = server(6008);
        ask("partials");
        System.out.println("eight partial messages, then a ninth:");
        receive(partials, 2);

        MessageConnection hostile = server(6010);
        ask("hostile");
        System.out.println("senders and headers:");
        receive(hostile, 6);

        // A network may name the sender: the address still reads, and a
        // reply to it is refused with the address named.
        MessageConnection named = server(6011);
        ask("named");
        System.out.println("named senders and their replies:");
        for (int i = 0; i < 3; i++) {
            Message m = named.receive();
            System.out.println("  " + show(m) + ", reply: " + reply(named, m));
        }
    }

    static String reply(MessageConnection c, Message m) {
        try {
            TextMessage r = (TextMessage) c.newMessage(MessageConnection.TEXT_MESSAGE, m.getAddress());
            r.setPayloadText("re");
            c.send(r);
            return "sent";
        } catch (Exception e) {
            return e.toString();
        }
    }

    void blockedReceives() throws Exception {
        final MessageConnection woken = server(6004);
        final String[] result = new String[1];
        Thread receiver = new Thread() {
            public void run() {
                try {
                    result[0] = show(woken.receive());
                } catch (Exception e) {
                    result[0] = e.toString();
                }
            }
        };
        receiver.start();
        ask("wake");
        receiver.join();
        System.out.println("a blocked receive: " + result[0]);

        final MessageConnection closed = server(6005);
        final boolean[] started = new boolean[1];
        Thread waiter = new Thread() {
            public void run() {
                started[0] = true;
                try {
                    result[0] = show(closed.receive());
                } catch (InterruptedIOException e) {
                    result[0] = "InterruptedIOException";
                } catch (Exception e) {
                    result[0] = e.toString();
                }
            }
        };
        waiter.start();
        while (!started[0]) {
            Thread.sleep(10);
        }
        Thread.sleep(200);  // lets it reach its wait
        closed.close();
        waiter.join();
        System.out.println("closed while receiving: " + result[0]);
    }
}
