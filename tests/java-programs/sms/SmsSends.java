import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

// Sends into the store's "out/", which store_driver.py compares with
// SmsSends.store after the run.
public class SmsSends implements Runnable {
    static String repeat(String s, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(s);
        }
        return b.toString();
    }

    static String send(String name, Object payload) {
        try {
            MessageConnection c = (MessageConnection) Connector.open(name);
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
            int segments = c.numberOfSegments(m);
            c.send(m);
            c.close();
            return "sent, " + segments + " segments";
        } catch (Exception e) {
            return e.getClass().getName() + (e.getMessage() == null ? "" : " \"" + e.getMessage() + "\"");
        }
    }

    static byte[] bytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) i;
        }
        return b;
    }

    public void run() {
        String cyrillic = "\u0416";
        Object[][] rows = {
            {"300 GSM characters to a port", "sms://+15550001:5100", repeat("0123456789", 30)},
            {"70 UCS-2 characters", "sms://15550002", cyrillic + repeat("b", 69)},
            {"71 UCS-2 characters", "sms://15550003", cyrillic + repeat("c", 70)},
            {"an escape at the segment end", "sms://15550004", repeat("d", 151) + "\u20ac{" + repeat("e", 10)},
            {"141 bytes to a port", "sms://15550005:5101", bytes(141)},
            {"restricted port 2948", "sms://15550006:2948", "x"},
            {"restricted port 49999", "sms://15550006:49999", bytes(1)},
        };
        for (int i = 0; i < rows.length; i++) {
            System.out.println(rows[i][0] + ": " + send((String) rows[i][1], rows[i][2]));
        }
        // The reference moves on with every send; the sends above used 1 to 5.
        for (int i = 6; i < 254; i++) {
            send("sms://0001", "filler");
        }
        System.out.println("reference 254: " + send("sms://15550007", repeat("f", 161)));
        System.out.println("then 1: " + send("sms://15550008", repeat("g", 161)));
        System.exit(0);
    }
}
