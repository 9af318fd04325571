import com.vylo.io.ConnectorCore;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.io.StreamConnection;

// The control port of the SSL test server (tests/ssl/README.md) or of
// tunnel_proxy.py: plans the next connection and reads the report of the
// last one.
public class SslControl {
    private final StreamConnection connection;
    private final InputStream in;
    private final OutputStream out;

    // portProperty: the system property that holds the port.
    public SslControl(String portProperty) throws IOException {
        connection = (StreamConnection) ConnectorCore.openInternal(
                "socket://127.0.0.1:" + System.getProperty(portProperty), 3, false);
        in = connection.openInputStream();
        out = connection.openOutputStream();
    }

    public void next(String plan) throws IOException {
        command("next " + plan);
    }

    // The plan of every later connection without a plan of its own.
    public void setDefault(String plan) throws IOException {
        command("default " + plan);
    }

    // Waits until the server's side of the last connection has ended.
    public Hashtable report() throws IOException {
        Vector lines = command("report");
        Hashtable r = new Hashtable();
        for (int i = 0; i < lines.size(); i++) {
            String line = (String) lines.elementAt(i);
            int eq = line.indexOf('=');
            if (eq > 0) {
                r.put(line.substring(0, eq), line.substring(eq + 1));
            }
        }
        return r;
    }

    // The report's lines that are not key=value pairs.
    public Vector reportLines() throws IOException {
        return command("report");
    }

    public String report(String[] keys) throws IOException {
        return pick(report(), keys);
    }

    // "key=value" of each key of a report, blank-separated.
    public static String pick(Hashtable report, String[] keys) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < keys.length; i++) {
            text.append(i == 0 ? "" : " ").append(keys[i]).append('=').append(report.get(keys[i]));
        }
        return text.toString();
    }

    public void close() throws IOException {
        connection.close();
    }

    // The answer's lines before "end".
    private Vector command(String text) throws IOException {
        byte[] bytes = (text + "\n").getBytes();
        out.write(bytes, 0, bytes.length);
        out.flush();
        Vector lines = new Vector();
        for (;;) {
            StringBuffer line = new StringBuffer();
            int c;
            while ((c = in.read()) != '\n') {
                if (c < 0) {
                    throw new IOException("control connection ended");
                }
                line.append((char) c);
            }
            if (line.toString().equals("end")) {
                return lines;
            }
            lines.addElement(line.toString());
        }
    }
}
