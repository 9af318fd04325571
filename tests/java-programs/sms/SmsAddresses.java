import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// Message connection names and message addresses, and the segments a
// message needs, without sending anything.
public class SmsAddresses implements Runnable {
    static final String DIGITS_32 = "12345678901234567890123456789012";

    static String outcome(String name, int mode) {
        try {
            Connection c = Connector.open(name, mode);
            return (c instanceof MessageConnection ? "opened" : "opened " + c) + (name.startsWith("sms://:") ? " server" : "");
        } catch (Exception e) {
            return e.getClass().getName() + (e.getMessage() == null ? "" : " \"" + e.getMessage() + "\"");
        }
    }

    static void opens() {
        // The first server stays open for the "again" row.
        Object[][] rows = {
            {"sms://+15555550100", null}, {"sms://5550100", null}, {"sms://+", null}, {"sms://41+79", null},
            {"sms://" + DIGITS_32, null}, {"sms://" + DIGITS_32 + "3", null}, {"sms://5550100:5000", null},
            {"sms://5550100:65536", null}, {"sms://5550100:", null}, {"sms://", null}, {"sms:/5550100", null},
            {"sms:", null}, {"sms://:5000", null}, {"sms://:5000", "again"}, {"sms://:2948", null},
            {"sms://:70000", null}, {"sms://5550100", "READ"},
        };
        for (int i = 0; i < rows.length; i++) {
            String name = (String) rows[i][0];
            int mode = "READ".equals(rows[i][1]) ? Connector.READ : Connector.READ_WRITE;
            String label = rows[i][1] == null ? name : name + " (" + rows[i][1] + ")";
            System.out.println(label + ": " + outcome(name, mode));
        }
        try {
            Connector.openInputStream("sms://:5001");
            System.out.println("input stream opened");
        } catch (Exception e) {
            System.out.println("input stream: " + e.getClass().getName() + " " + e.getMessage());
        }
        System.out.println("sms://:5001 after the stream: " + outcome("sms://:5001", Connector.READ));
    }

    static String repeat(String s, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(s);
        }
        return b.toString();
    }

    static void segments() throws Exception {
        MessageConnection plain = (MessageConnection) Connector.open("sms://5550100");
        MessageConnection ported = (MessageConnection) Connector.open("sms://+5550100:5000");
        String cyrillic = "\u0416";
        Object[][] rows = {
            {"160 GSM", repeat("a", 160)}, {"161 GSM", repeat("a", 161)},
            {"70 with a Cyrillic letter", cyrillic + repeat("a", 69)}, {"71 with a Cyrillic letter", cyrillic + repeat("a", 70)},
            {"80 euro signs", repeat("\u20ac", 80)}, {"81 euro signs", repeat("\u20ac", 81)},
            {"76 braces, 8 letters", repeat("{", 76) + repeat("a", 8)}, {"76 braces, 9 letters", repeat("{", 76) + repeat("a", 9)},
            {"form feed", "a\fb"}, {"inverted exclamation", "\u00a1"},
            {"binary 140", new byte[140]}, {"binary 141", new byte[141]},
        };
        for (int i = 0; i < rows.length; i++) {
            System.out.println(rows[i][0] + ": " + count(plain, rows[i][1]) + " plain, " + count(ported, rows[i][1])
                    + " with a port");
        }
        System.out.println("300 GSM: " + count(ported, repeat("x", 300)) + " with a port");
        System.out.println("binary 133: " + count(ported, new byte[133]) + " with a port");
        TextMessage unparsable = (TextMessage) plain.newMessage(MessageConnection.TEXT_MESSAGE, "sms://1:99999");
        unparsable.setPayloadText("a");
        System.out.println("address that does not parse: " + plain.numberOfSegments(unparsable));
        plain.close();
        ported.close();
    }

    static int count(MessageConnection c, Object payload) {
        Message m;
        if (payload instanceof String) {
            TextMessage t = (TextMessage) c.newMessage(MessageConnection.TEXT_MESSAGE);
            t.setPayloadText((String) payload);
            m = t;
        } else {
            BinaryMessage b = (BinaryMessage) c.newMessage(MessageConnection.BINARY_MESSAGE);
            b.setPayloadData((byte[]) payload);
            m = b;
        }
        return c.numberOfSegments(m);
    }

    static void addresses() throws Exception {
        MessageConnection plain = (MessageConnection) Connector.open("sms://5550100");
        MessageConnection ported = (MessageConnection) Connector.open("sms://+5550100:5000");
        System.out.println("client message: " + plain.newMessage(MessageConnection.TEXT_MESSAGE).getAddress());
        System.out.println("client message with port: " + ported.newMessage(MessageConnection.BINARY_MESSAGE).getAddress());
        MessageConnection server = (MessageConnection) Connector.open("sms://:5002");
        Message m = server.newMessage(MessageConnection.TEXT_MESSAGE);
        System.out.println("server message: " + m.getAddress() + ", timestamp " + m.getTimestamp());
        m.setAddress("sms://+44:12");
        System.out.println("set: " + m.getAddress());
        String[] bad = {"mms://1", "sms://1:", "sms://1:x", "sms://1:65536", "sms://1+2"};
        for (int i = 0; i < bad.length; i++) {
            TextMessage t = (TextMessage) plain.newMessage(MessageConnection.TEXT_MESSAGE, bad[i]);
            t.setPayloadText("x");
            try {
                plain.send(t);
                System.out.println(bad[i] + ": sent");
            } catch (Exception e) {
                System.out.println(bad[i] + ": " + e.getClass().getName() + (e.getMessage() == null ? "" : " \"" + e.getMessage() + "\""));
            }
        }
        try {
            server.newMessage("multipart");
        } catch (IllegalArgumentException e) {
            System.out.println("multipart: IllegalArgumentException");
        }
        server.close();
        server.close();
        System.out.println("closed twice; reopened: " + outcome("sms://:5002", Connector.READ_WRITE));
    }

    public void run() {
        try {
            opens();
            segments();
            addresses();
        } catch (Exception e) {
            System.out.println("failed: " + e);
            e.printStackTrace();
        }
        System.exit(0);
    }
}
