import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.HttpsConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.pki.CertificateException;

// "https:" against the SSL test server's HTTP responder (tests/ssl), without
// a proxy: requests and bodies both ways, what the server received, the
// security info, and a host the server's certificate does not name.
public class HttpsConnections implements Runnable {
    static final String[] REQUEST_KEYS = {"http_request", "http_host", "http_headers", "alert_received", "state"};

    SslControl control;
    String port;

    public void run() {
        port = System.getProperty("ssl.port");
        try {
            control = new SslControl("ssl.control");
            get();
            chunkedPost();
            wrongHost();
            control.close();
        } catch (Exception e) {
            System.out.println("failed: " + describe(e));
        }
    }

    // The security info comes first: it sends the request and reads the head.
    void get() throws IOException {
        control.next("http session=new");
        HttpsConnection c = (HttpsConnection) Connector.open("https://localhost:" + port + "/a/b?x=1");
        c.setRequestProperty("Proxy-Test", "kept back");
        c.setRequestProperty("X-Test", "sent");
        SecurityInfo info = c.getSecurityInfo();
        System.out.println("info: " + info.getProtocolName() + " " + info.getProtocolVersion() + " "
                + info.getCipherSuite() + ", server " + info.getServerCertificate().getSubject()
                + "; Proxy-Test property " + c.getRequestProperty("Proxy-Test") + ", port "
                + (c.getPort() == Integer.parseInt(port) ? "the server's" : "" + c.getPort()));
        System.out.println("GET: " + c.getResponseCode() + " " + body(c));
        c.close();
        System.out.println("info after close: " + securityInfo(c));
        System.out.println("GET at the server: " + withoutPort(control.report(REQUEST_KEYS)));
    }

    // Flushed body data goes out in chunks; the answer comes in chunks.
    void chunkedPost() throws IOException {
        control.next("http chunked=1 session=new");
        HttpsConnection c = (HttpsConnection) Connector.open("https://localhost:" + port + "/post");
        c.setRequestMethod(HttpConnection.POST);
        OutputStream out = c.openOutputStream();
        byte[] data = new byte[1500];
        out.write(data);
        out.flush();
        out.write(data);
        out.close();
        System.out.println("POST: " + c.getResponseCode() + " " + c.getHeaderField("Transfer-Encoding") + " "
                + body(c));
        c.close();
        System.out.println("POST at the server: " + withoutPort(control.report(REQUEST_KEYS)));
    }

    void wrongHost() throws IOException {
        control.next("http session=new");
        HttpsConnection c = (HttpsConnection) Connector.open("https://127.0.0.1:" + port + "/");
        String outcome;
        try {
            outcome = "" + c.getResponseCode();
        } catch (IOException e) {
            outcome = describe(e);
        }
        c.close();
        System.out.println("127.0.0.1: " + outcome + "; " + control.report(new String[] {"outcome", "http_request",
                "alert_received", "state"}));
    }

    String withoutPort(String text) {
        int at = text.indexOf(port);
        return at < 0 ? text : withoutPort(text.substring(0, at) + "PORT" + text.substring(at + port.length()));
    }

    static String body(HttpConnection c) throws IOException {
        InputStream in = c.openInputStream();
        StringBuffer text = new StringBuffer();
        int b;
        while ((b = in.read()) != -1) {
            text.append(b == '\n' ? '|' : (char) b);
        }
        in.close();
        return text.toString();
    }

    static String securityInfo(HttpsConnection c) {
        try {
            c.getSecurityInfo();
            return "given";
        } catch (IOException e) {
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
}
