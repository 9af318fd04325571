import com.vylo.ams.RunningSuites;
import com.vylo.io.ConnectorCore;
import java.io.DataInputStream;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;

// Connection names through Connector, one row each: who opens, the mode,
// the name (@E the echo server's port) and what comes of it. "unsigned"
// and "signed, asks" suites would be asked about their sockets (with no
// task manager to ask, the check refuses "when vm not ready"); "signed"
// is allowed; "no suite" is the system's own code, unsigned for the port
// rule; "internal" is the runtime's own open while an unsigned suite runs.
public class ConnectorCases implements Runnable {
    static final String[][] ROWS = {
        // names without a scheme, bad modes, schemes no handler serves
        {"unsigned", "3", null},
        {"unsigned", "3", "socket"},
        {"unsigned", "3", ":x"},
        {"unsigned", "3", "1x://h:1"},
        {"unsigned", "3", "so_ck://h:1"},
        {"unsigned", "0", "socket://127.0.0.1:@E"},
        {"unsigned", "4", "socket://127.0.0.1:@E"},
        {"unsigned", "3", "http:"},
        {"unsigned", "3", "HTTP://Host/Path"},
        {"unsigned", "3", "socket:"},
        {"unsigned", "3", "socket://:5000"},
        {"internal", "3", "socket://:"},
        {"unsigned", "3", "datagram://:5000"},
        {"unsigned", "3", "ssl://h:8443"},
        {"unsigned", "3", "sms://+123"},
        // a file name in no root: refused before any question
        {"unsigned", "3", "file:///a%20b"},
        // host and port syntax, before any question
        {"unsigned", "3", "socket://127.0.0.1"},
        {"unsigned", "3", "socket://127.0.0.1:"},
        {"unsigned", "3", "socket://127.0.0.1:99999"},
        {"unsigned", "3", "socket://127.0.0.1:http"},
        {"unsigned", "3", "socket://a..b:1"},
        {"unsigned", "3", "socket://1.2.3.256:1"},
        {"unsigned", "3", "socket://a.b.c.d1:1"},
        {"unsigned", "3", "socket://-a:1"},
        {"internal", "3", "socket://127.0.0.1"},
        {"unsigned", "3", "ssl://h:1/path"},
        {"unsigned", "3", "ssl://h:443?q"},
        {"unsigned", "3", "ssl://h:1#f"},
        {"unsigned", "3", "ssl://h"},
        {"unsigned", "3", "ssl://a..b:1"},
        {"internal", "3", "ssl://127.0.0.1"},
        // the ports unsigned suites may not use
        {"unsigned", "3", "socket://127.0.0.1:8080"},
        {"unsigned", "3", "socket://127.0.0.1:80"},
        {"unsigned", "3", "socket://127.0.0.1:0080"},
        {"unsigned", "3", "socket://127.0.0.1:443"},
        {"unsigned", "3", "socket://127.0.0.1:7/x"},
        {"no suite", "3", "socket://127.0.0.1:8080"},
        {"signed, asks", "3", "socket://127.0.0.1:8080"},
        {"unsigned", "3", "socket://127.0.0.1:@E"},
        // opens that are allowed
        {"signed", "3", "SOCKET://127.0.0.1:@E"},
        {"no suite", "3", "socket://127.0.0.1:@E"},
        {"internal", "3", "socket://127.0.0.1:@E"},
        {"internal", "3", "socket://Missing.vylo.test:8080"},
    };

    String echoPort;

    public void run() {
        echoPort = System.getProperty("net.echo");
        for (int i = 0; i < ROWS.length; i++) {
            String who = ROWS[i][0];
            int mode = Integer.parseInt(ROWS[i][1]);
            String name = ROWS[i][2];
            System.out.println(who + ", mode " + mode + ", " + name + ": " + open(who, mode, name));
        }
        RunningSuites.none();
        System.out.println("openDataInputStream, source: " + readSource());
    }

    String open(String who, int mode, String name) {
        if (who.equals("signed")) {
            RunningSuites.runAs("manufacturer", true);
        } else if (who.equals("signed, asks")) {
            RunningSuites.runAs("trusted", true);
        } else if (who.equals("no suite")) {
            RunningSuites.none();
        } else {
            RunningSuites.runAs("tckma    ", false);
        }
        String real = name == null ? null : replace(name, "@E", echoPort);
        try {
            Connection c = who.equals("internal") ? ConnectorCore.openInternal(real, mode, false)
                    : Connector.open(real, mode);
            try {
                return echo((StreamConnection) c);
            } finally {
                c.close();
            }
        } catch (Throwable t) {
            String text = t.getMessage() == null ? t.getClass().getName() : t.getClass().getName() + " " + t.getMessage();
            return echoPort == null ? text : replace(text, echoPort, "@E");
        }
    }

    static String echo(StreamConnection c) throws Exception {
        OutputStream out = c.openOutputStream();
        InputStream in = c.openInputStream();
        out.write("ping".getBytes());
        out.flush();
        byte[] back = new byte[4];
        int n = 0;
        while (n < 4) {
            int got = in.read(back, n, 4 - n);
            if (got < 0) {
                break;
            }
            n += got;
        }
        out.close();
        in.close();
        return "echo " + new String(back, 0, n);
    }

    // The source server's first bytes, read after the opener closed the connection.
    static String readSource() {
        try {
            DataInputStream in = Connector.openDataInputStream("socket://127.0.0.1:" + System.getProperty("net.source"));
            int first = in.readInt();
            in.close();
            return "first word " + Integer.toHexString(first);
        } catch (Throwable t) {
            return t.toString();
        }
    }

    static String replace(String s, String what, String with) {
        int at = s.indexOf(what);
        return at < 0 ? s : s.substring(0, at) + with + replace(s.substring(at + what.length()), what, with);
    }
}
