import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpsConnection;

// "https:" through a proxy (tunnel_proxy.py around the SSL test server):
// CONNECT through tinyproxy with Basic authentication, then answers of the
// scripted proxy that open the tunnel or refuse it. Headers named Proxy-...
// go to the proxy only.
public class HttpsTunnels implements Runnable {
    // what the proxy answers -> what the client sees
    static final String[][] REFUSALS = {
        {"407 with a 200 in a header",
         "answer HTTP/1.1 407 Proxy Authentication Required\\r\\nX-Note: a 200 here\\r\\n\\r\\n"},
        {"500", "answer HTTP/1.1 500 Failed\\r\\n\\r\\n"},
        {"2000", "answer HTTP/1.1 2000 OK\\r\\n\\r\\n"},
        {"HTTP/2 200", "answer HTTP/2 200 OK\\r\\n\\r\\n"},
        {"nothing", "answer "},
        {"a 10 KB head", "answer pad:10240"},
    };

    SslControl server;
    SslControl proxy;
    String port;

    public void run() {
        port = System.getProperty("ssl.port");
        try {
            server = new SslControl("ssl.control");
            proxy = new SslControl("proxy.control");
            tunnelled("relay", "through tinyproxy");
            tunnelled("tunnel HTTP/1.1 200", "status line without a reason");
            for (int i = 0; i < REFUSALS.length; i++) {
                refused(REFUSALS[i][0], REFUSALS[i][1]);
            }
            server.close();
            proxy.close();
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
    }

    void tunnelled(String plan, String label) throws IOException {
        server.next("http session=new");
        proxy.next(plan);
        HttpsConnection c = (HttpsConnection) Connector.open("https://localhost:" + port + "/t");
        c.setRequestProperty("Proxy-Note", "for the proxy");
        c.setRequestProperty("X-Note", "for the server");
        String outcome;
        try {
            outcome = c.getResponseCode() + " " + body(c);
        } catch (IOException e) {
            outcome = e.toString();
        }
        c.close();
        System.out.println(label + ": " + outcome);
        System.out.println("  server: " + server.report(new String[] {"http_request", "http_headers"}));
        System.out.println("  proxy: " + withoutPort(proxyReport()));
    }

    void refused(String label, String plan) throws IOException {
        proxy.next(plan);
        HttpsConnection c = (HttpsConnection) Connector.open("https://localhost:" + port + "/t");
        String outcome;
        try {
            outcome = "" + c.getResponseCode();
        } catch (IOException e) {
            String name = e.getClass().getName();
            String message = e.getMessage();
            if (message.length() > 200) {
                message = message.substring(0, 60) + "... (" + message.length() + " characters)";
            }
            outcome = name.substring(name.lastIndexOf('.') + 1) + ": " + escape(message);
        }
        c.close();
        Vector lines = proxy.reportLines();
        System.out.println(label + ": " + outcome + "; " + lines.lastElement());
    }

    String proxyReport() throws IOException {
        Vector lines = proxy.reportLines();
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < lines.size(); i++) {
            text.append(i == 0 ? "" : " | ").append(lines.elementAt(i));
        }
        return text.toString();
    }

    String withoutPort(String text) {
        int at = text.indexOf(port);
        return at < 0 ? text : withoutPort(text.substring(0, at) + "PORT" + text.substring(at + port.length()));
    }

    static String escape(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            out.append(c == '\n' ? "\\n" : c == '\r' ? "\\r" : String.valueOf(c));
        }
        return out.toString();
    }

    static String body(HttpsConnection c) throws IOException {
        InputStream in = c.openInputStream();
        StringBuffer text = new StringBuffer();
        int b;
        while ((b = in.read()) != -1) {
            text.append(b == '\n' ? '|' : (char) b);
        }
        in.close();
        return text.toString();
    }
}
