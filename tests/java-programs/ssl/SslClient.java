import com.vylo.io.ConnectorCore;
import com.vylo.net.SslHandshake;
import com.vylo.net.SslRecord;
import com.vylo.net.SslSessionCache;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.io.StreamConnection;
import javax.microedition.pki.CertificateException;

// The SSL client against the test server (tests/ssl): each connection is
// planned over the server's control port, run through SslRecord and
// SslHandshake over a socket, and compared with what the server reports.
// Each connection gets its own session-cache host, so only the resumption
// rows offer a session id.
public class SslClient implements Runnable {
    // Plan -> what the client sees | the first alert the server received.
    static final String[] HOSTILE = {
        "echo fault=badmac",
        "echo version=3.1",
        "echo fault=shortheader",
        "echo fault=shortbody",
        "echo fault=len65535",
        "echo fault=shortmac",
        "echo fault=onebytealert",
        "echo fault=closehs",
        "echo fault=closedata",
        "echo fault=badtype",
        "echo fault=datahs",
        "echo suite=3",
        "echo suite=10",
        "echo compression=1",
        "echo session=long33",
        "echo fault=ske",
        "echo fault=certreq",
        "echo fault=badfinished",
        // split messages
        "echo pack=1",
        "echo chain=big40k",
        // certificates
        "echo chain=unknownroot",
        "echo chain=expired",
        "echo chain=e3forged",
        "echo chain=nokeyenc",
    };
    static final int FUZZ_SEEDS = 40;

    int sslPort;
    SslControl control;
    int hosts;

    public void run() {
        sslPort = Integer.parseInt(System.getProperty("ssl.port"));
        try {
            control = new SslControl("ssl.control");
            slotOrder();
            suites();
            resumption();
            for (int i = 0; i < HOSTILE.length; i++) {
                System.out.println(HOSTILE[i] + ": " + hostile(HOSTILE[i]));
            }
            fuzz();
            control.close();
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
    }

    // ---------------------------------------------------------------- cases

    // Six servers in a row, a second session to the first, then a drop.
    void slotOrder() {
        byte[] secret = new byte[48];
        StringBuffer slots = new StringBuffer("slots:");
        for (int i = 1; i <= 6; i++) {
            SslSessionCache.add("server" + i, 443, new byte[] {(byte) i}, secret, null);
            slots.append(" ").append(SslSessionCache.slotOf("server" + i, 443));
        }
        SslSessionCache.add("server6", 443, new byte[] {7}, secret, null);
        slots.append("; again ").append(SslSessionCache.slotOf("server6", 443));
        SslSessionCache.drop("server5", 443, new byte[] {5});
        SslSessionCache.add("server7", 443, new byte[] {7}, secret, null);
        slots.append("; after a drop ").append(SslSessionCache.slotOf("server7", 443));
        slots.append("; SERVER7 ").append(SslSessionCache.slotOf("SERVER7", 443));
        System.out.println(slots);
    }

    // Both suites, data both ways over many records.
    void suites() throws IOException {
        for (int suite = 4; suite <= 5; suite++) {
            Session s = connect("echo suite=" + suite + " session=new");
            String outcome = s.handshake();
            int echoed = 0;
            for (int n = 0; n < 30 && outcome.equals("ok"); n++) {
                byte[] data = pattern(n, 1 + n * 67);
                s.record.write(SslRecord.APPLICATION_DATA, data, 0, data.length);
                if (!s.readExactly(data)) {
                    outcome = "echo " + n + " differs";
                }
                echoed += data.length;
            }
            s.closeNotify();
            Hashtable r = control.report();
            System.out.println("suite " + suite + ": " + outcome + ", " + s.handshake.getCipherSuiteName() + ", "
                    + echoed + " bytes; server: " + SslControl.pick(r, new String[] {"outcome", "suite",
                    "client_hello_ok", "key_exchange_ok", "client_finished_ok", "record_version_ok", "mac_ok",
                    "records_in", "bytes_echoed", "alert_received"}));
        }
    }

    // Resumed when the server echoes the id; full for a new or empty id.
    void resumption() throws IOException {
        String host = nextHost();
        String[] plans = {"echo", "echo", "echo session=new", "echo session=empty", "echo"};
        for (int i = 0; i < plans.length; i++) {
            Session s = connect(plans[i]);
            s.host = host;
            String outcome = s.handshake();
            String subject = s.handshake.getServerCertificate() == null ? "none"
                    : s.handshake.getServerCertificate().getSubject();
            s.closeNotify();
            Hashtable r = control.report();
            String offered = (String) r.get("client_session_id");
            System.out.println(plans[i] + ": " + outcome + ", resumed " + s.handshake.isResumed() + ", offered "
                    + (offered == null ? 0 : offered.length() / 2) + " bytes, certificate " + subject
                    + "; server: " + SslControl.pick(r, new String[] {"outcome", "resumed", "client_finished_ok"}));
        }
    }

    String hostile(String plan) throws IOException {
        Session s = connect(plan);
        String seen = s.handshake();
        if (seen.equals("ok")) {
            byte[] data = pattern(1, 100);
            try {
                s.record.write(SslRecord.APPLICATION_DATA, data, 0, data.length);
                seen = s.readExactly(data) ? "echo" : "bad echo";
                s.record.write(SslRecord.APPLICATION_DATA, data, 0, data.length);
                seen += s.readExactly(data) ? ", echo" : ", end of stream";
            } catch (Exception e) {
                seen += ", " + describe(e);
            }
        }
        s.closeTransport();
        boolean cached = SslSessionCache.find(s.host, sslPort) != null;
        Hashtable r = control.report();
        return seen + (cached ? "" : ", not cached") + " | " + r.get("outcome") + ", " + r.get("alert_received");
    }

    // Each seed: a finished handshake or an IOException, nothing else.
    void fuzz() throws IOException {
        Hashtable counts = new Hashtable();
        Vector order = new Vector();
        for (int seed = 1; seed <= FUZZ_SEEDS; seed++) {
            Session s = connect("echo fault=fuzz:" + seed);
            String outcome = s.handshake();
            s.closeTransport();
            control.report();
            if (!outcome.equals("ok") && !outcome.startsWith("IOException")
                    && !outcome.startsWith("CertificateException")) {
                outcome = "UNEXPECTED " + outcome;
            }
            if (outcome.startsWith("IOException")) {
                outcome = withoutNumbers(outcome);
            }
            Integer n = (Integer) counts.get(outcome);
            if (n == null) {
                order.addElement(outcome);
            }
            counts.put(outcome, new Integer(n == null ? 1 : n.intValue() + 1));
        }
        System.out.println("fuzz, " + FUZZ_SEEDS + " seeds:");
        for (int i = 0; i < order.size(); i++) {
            System.out.println("  " + counts.get(order.elementAt(i)) + " " + order.elementAt(i));
        }
    }

    // ---------------------------------------------------------------- helpers

    String nextHost() {
        return "server" + (++hosts) + ".test";
    }

    Session connect(String plan) throws IOException {
        control.next(plan);
        return new Session(nextHost());
    }

    class Session {
        String host;
        StreamConnection socket;
        InputStream in;
        OutputStream out;
        SslRecord record;
        SslHandshake handshake;

        Session(String host) throws IOException {
            this.host = host;
            socket = (StreamConnection) ConnectorCore.openInternal("socket://127.0.0.1:" + sslPort, 3, false);
            in = socket.openInputStream();
            out = socket.openOutputStream();
            record = new SslRecord(SslRecord.CLIENT, in, out);
        }

        String handshake() {
            handshake = new SslHandshake(host, sslPort, record);
            try {
                handshake.run(SslRecord.CLIENT);
                return "ok";
            } catch (Exception e) {
                return describe(e);
            }
        }

        // True when the records that follow carry exactly these bytes.
        boolean readExactly(byte[] expected) throws IOException {
            int at = 0;
            while (at < expected.length) {
                record.handleRecord(true, SslRecord.APPLICATION_DATA);
                int n = record.currentPlaintextLength();
                if (n < 0) {
                    return false;
                }
                byte[] body = record.currentBody();
                for (int i = 0; i < n; i++) {
                    if (at + i >= expected.length || body[i] != expected[at + i]) {
                        return false;
                    }
                }
                at += n;
            }
            return true;
        }

        void closeNotify() throws IOException {
            record.close();
            socket.close();
        }

        void closeTransport() {
            try {
                in.close();
                out.close();
                socket.close();
            } catch (IOException e) {
            }
        }
    }

    static String describe(Exception e) {
        if (e instanceof CertificateException) {
            return "CertificateException " + ((CertificateException) e).getReason();
        }
        String name = e.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1) + ": " + e.getMessage();
    }

    // Offsets in texts vary with the case: kinds of failure are counted.
    static String withoutNumbers(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                out.append(c);
            } else if (out.length() == 0 || out.charAt(out.length() - 1) != 'N') {
                out.append('N');
            }
        }
        return out.toString();
    }

    static byte[] pattern(int seed, int length) {
        byte[] data = new byte[length];
        for (int i = 0; i < length; i++) {
            data[i] = (byte) (seed * 31 + i * 7);
        }
        return data;
    }
}
