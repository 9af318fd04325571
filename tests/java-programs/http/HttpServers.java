import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

// Real servers (real_servers.py): nginx serves a descriptor and an archive
// with the default User-Agent, reached through tinyproxy, which asks for
// Basic authentication; the proxy's login stays out of the properties.
public class HttpServers implements Runnable {
    public void run() {
        System.out.println("login property " + System.getProperty("com.sun.midp.io.http.proxy.login")
                + ", password property " + System.getProperty("com.sun.midp.io.http.proxy.password"));
        String base = "http://127.0.0.1:" + System.getProperty("net.nginx") + "/";
        String[] names = {"app.jad", "app.jar", "missing"};
        for (int i = 0; i < names.length; i++) {
            try {
                fetch(base + names[i]);
            } catch (IOException e) {
                System.out.println(names[i] + ": " + e);
            }
        }
    }

    static void fetch(String url) throws IOException {
        HttpConnection c = (HttpConnection) Connector.open(url);
        try {
            int code = c.getResponseCode();
            if (code != HttpConnection.HTTP_OK) {
                // The error page names the server's version: only the code is stable.
                System.out.println(url.substring(url.lastIndexOf('/') + 1) + ": " + code);
                return;
            }
            String via = c.getHeaderField("Via");
            StringBuffer b = new StringBuffer(url.substring(url.lastIndexOf('/') + 1));
            b.append(": ").append(code).append(' ').append(c.getType()).append(" length ").append(c.getLength());
            b.append(via != null && via.indexOf("tinyproxy") >= 0 ? " via the proxy" : " not via the proxy");
            InputStream in = c.openInputStream();
            byte[] buffer = new byte[512];
            int total = 0;
            int sum = 0;
            int n;
            while ((n = in.read(buffer, 0, buffer.length)) != -1) {
                for (int k = 0; k < n; k++) {
                    sum = (sum * 31 + (buffer[k] & 0xFF)) & 0x7FFFFFFF;
                }
                total += n;
            }
            in.close();
            System.out.println(b.append(", read ").append(total).append(total == c.getLength() ? " (all)" : "")
                    .toString());
        } finally {
            c.close();
        }
    }
}
