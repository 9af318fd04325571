import com.vylo.io.ConnectorCore;
import com.vylo.net.HttpsConnectionImpl;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.SecureConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.pki.CertificateException;

// "ssl:" connections against the SSL test server (tests/ssl): echo through
// the SSL streams, what the server saw of each close, the port rule, and the
// server-name check, as a table and through handshakes with chains that
// name the server in different ways.
public class SslConnections implements Runnable {
    static final String[] CLOSE_KEYS = {"outcome", "alert_received", "bytes_echoed", "state"};

    // host, certificate name
    static final String[][] NAMES = {
        {"localhost", "localhost"},
        {"LocalHost", "localhost"},
        {"localhost", "localhost."},
        {"a.example.com", "*.example.com"},
        {"A.EXAMPLE.COM", "*.example.com"},
        {"example.com", "*.example.com"},
        {"a.b.example.com", "*.example.com"},
        {".example.com", "*.example.com"},
        {"a.com", "*.com"},
        {"127.0.0.1", "*.0.0.1"},
        {"[::1]", "*.1"},
        {"a.example.com", null},
    };

    // chain, host -> what the connection gives
    static final String[][] CHAINS = {
        {"good", "localhost"},
        {"good", "127.0.0.1"},
        {"twonames", "localhost"},
        {"twonames", "127.0.0.1"},
        {"cnonly", "localhost"},
        {"cnonly", "127.0.0.1"},
        {"nocn", "localhost"},
        {"cnwild", "127.0.0.1"},
    };

    SslControl control;
    String port;

    public void run() {
        port = System.getProperty("ssl.port");
        try {
            control = new SslControl("ssl.control");
            echoAndInfo();
            closeConnectionFirst();
            serverClosesFirst();
            names();
            chains();
            refusedNames();
            control.close();
        } catch (Exception e) {
            System.out.println("failed: " + describe(e));
        }
    }

    SecureConnection open(String plan, String host) throws IOException {
        control.next(plan);
        return (SecureConnection) Connector.open("ssl://" + host + ":" + port);
    }

    // 5000 bytes go out as records of 2048, 2048 and 904; each read returns
    // at most one record.
    void echoAndInfo() throws IOException {
        SecureConnection c = open("echo session=new", "localhost");
        SecurityInfo info = c.getSecurityInfo();
        System.out.println("info: " + info.getProtocolName() + " " + info.getProtocolVersion() + " "
                + info.getCipherSuite() + ", server " + info.getServerCertificate().getSubject());
        OutputStream out = c.openOutputStream();
        InputStream in = c.openInputStream();
        byte[] sent = pattern(5000);
        out.write(sent);
        byte[] got = new byte[10000];
        StringBuffer reads = new StringBuffer("reads:");
        int total = 0;
        while (total < sent.length) {
            int n = in.read(got, total, got.length - total);
            reads.append(' ').append(n);
            total += n;
        }
        out.write(0x9c);
        System.out.println(reads + "; same " + same(sent, got) + "; one byte " + in.read()
                + "; available " + in.available());
        in.close();
        System.out.println("second input stream: " + attempt(c, "openInputStream"));
        System.out.println("read after close: " + attempt(in, "read"));
        out.close();
        c.close();
        System.out.println("info after close: " + attempt(c, "getSecurityInfo"));
        System.out.println("streams closed, then the connection: " + control.report(CLOSE_KEYS));
    }

    // The open streams keep the records going after the connection's close.
    void closeConnectionFirst() throws IOException {
        SecureConnection c = open("echo session=new", "localhost");
        InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        c.close();
        out.write(pattern(10));
        byte[] got = new byte[10];
        int n = in.read(got);
        in.close();
        System.out.println("connection closed first: echo " + n + ", output stream " + attempt(c, "openOutputStream"));
        out.close();
        System.out.println("then the streams: " + control.report(CLOSE_KEYS));
    }

    void serverClosesFirst() throws IOException {
        SecureConnection c = open("echo fault=closedata session=new", "localhost");
        InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        out.write(pattern(5));
        byte[] got = new byte[10];
        int n = in.read(got);
        int end = in.read(got);
        String write;
        try {
            out.write(pattern(5));
            write = "written";
        } catch (IOException e) {
            write = describe(e);
        }
        c.close();
        System.out.println("server closed first: echo " + n + ", then " + end + ", write " + write + "; "
                + control.report(CLOSE_KEYS));
    }

    void names() {
        StringBuffer matches = new StringBuffer("names:");
        for (int i = 0; i < NAMES.length; i++) {
            matches.append(' ').append(NAMES[i][0]).append('~').append(NAMES[i][1]).append('=')
                    .append(HttpsConnectionImpl.hostMatches(NAMES[i][0], NAMES[i][1]));
        }
        System.out.println(matches);
    }

    void chains() throws IOException {
        for (int i = 0; i < CHAINS.length; i++) {
            String outcome;
            try {
                open("echo session=new chain=" + CHAINS[i][0], CHAINS[i][1]).close();
                outcome = "ok";
            } catch (IOException e) {
                outcome = describe(e);
            }
            System.out.println(CHAINS[i][0] + " at " + CHAINS[i][1] + ": " + outcome + "; "
                    + control.report(new String[] {"outcome", "alert_received", "state"}));
        }
    }

    // None of these reach the server. The runtime's own open skips the port
    // rule, which takes a path after the port for part of the number.
    void refusedNames() {
        String[] names = {"ssl://localhost:443", "ssl://localhost:8443", "ssl:localhost:@",
                "internal ssl://localhost:@/path", "internal ssl://localhost:@?q", "internal ssl://localhost:@#f"};
        for (int i = 0; i < names.length; i++) {
            String name = names[i];
            boolean internal = name.startsWith("internal ");
            if (internal) {
                name = name.substring(9);
            }
            int at = name.indexOf('@');
            if (at >= 0) {
                name = name.substring(0, at) + port + name.substring(at + 1);
            }
            String outcome;
            try {
                (internal ? ConnectorCore.openInternal(name, 3, false) : Connector.open(name)).close();
                outcome = "opened";
            } catch (Exception e) {
                outcome = e instanceof SecurityException || e instanceof IllegalArgumentException ? describe(e)
                        : e.getClass().getName();
            }
            System.out.println(names[i] + ": " + outcome);
        }
    }

    // ---------------------------------------------------------------- helpers

    static String attempt(Object target, String what) {
        try {
            if (what.equals("openInputStream")) {
                ((SecureConnection) target).openInputStream();
            } else if (what.equals("openOutputStream")) {
                ((SecureConnection) target).openOutputStream();
            } else if (what.equals("getSecurityInfo")) {
                ((SecureConnection) target).getSecurityInfo();
            } else {
                ((InputStream) target).read();
            }
            return "allowed";
        } catch (Exception e) {
            return describe(e);
        }
    }

    static String describe(Exception e) {
        String name = e.getClass().getName();
        String text = name.substring(name.lastIndexOf('.') + 1) + ": " + e.getMessage();
        if (e instanceof CertificateException) {
            text += " (reason " + ((CertificateException) e).getReason() + ")";
        }
        return text;
    }

    static byte[] pattern(int length) {
        byte[] data = new byte[length];
        for (int i = 0; i < length; i++) {
            data[i] = (byte) (i * 7 + 3);
        }
        return data;
    }

    static boolean same(byte[] sent, byte[] got) {
        for (int i = 0; i < sent.length; i++) {
            if (sent[i] != got[i]) {
                return false;
            }
        }
        return true;
    }
}
