import com.vylo.ams.InstallException;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.Installer;
import com.vylo.ams.SuiteRegistry;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

// Forced installs over "https:": the SSL test server relays to
// http/install_server.py, which serves the suites and records what it saw.
// The signed suite and the roots of its domain were made by openssl in the
// home (make_signed_jar_cases.py).
public class HttpsInstalls implements Runnable {
    // server plan, path with optional credentials
    static final String[][] INSTALLS = {
        {"", "plain/one.jad"},
        {"", "plain/signed/installs/trusted_signer.jad"},
        {" chain=unknownroot session=new", "plain/one.jad"},
        {"", "away/one.jad user pw"},
        // the same host: credentials go over https only
        {"", "down/one.jad user pw"},
        {"", "along/one.jad user pw"},
    };

    public void run() {
        try {
            System.out.println("registry loaded whole: " + Installer.startUp());
            SslControl server = new SslControl("ssl.control");
            for (int i = 0; i < INSTALLS.length; i++) {
                install(server, INSTALLS[i][0], INSTALLS[i][1]);
            }
            server.close();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
    }

    static void install(SslControl server, String plan, String line) throws IOException {
        String path = line;
        int space = line.indexOf(' ');
        if (space > 0) {
            path = line.substring(0, space);
        }
        server.setDefault("relay port=" + System.getProperty("net.http") + plan);
        InstallRequest r = new InstallRequest("https://localhost:" + System.getProperty("ssl.port") + "/" + path,
                true, 0);
        if (space > 0) {
            r.userName = "user";
            r.password = "pw";
        }
        String result;
        try {
            result = "installed " + Installer.getInstance().install(r);
            SuiteRegistry.init();
            result += ", domain " + SuiteRegistry.find(r.storageName).domain;
        } catch (InstallException e) {
            result = "reason " + e.reason + (e.detail != null ? " (" + e.detail + ")" : "");
        } catch (IOException e) {
            result = e.getMessage();
        }
        Installer.getInstance().cleanup(r);
        System.out.println(line + (plan.length() > 0 ? " (" + plan.trim() + ")" : "") + ": " + result + events());
    }

    // What install_server.py recorded since the last call.
    static String events() throws IOException {
        HttpConnection c = (HttpConnection) Connector.open("http://127.0.0.1:" + System.getProperty("net.http")
                + "/events");
        InputStream in = c.openInputStream();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        int b;
        while ((b = in.read()) != -1) {
            out.write(b);
        }
        in.close();
        c.close();
        String text = new String(out.toByteArray()).replace('\n', '|');
        return text.length() == 0 ? "" : " [" + text + "]";
    }
}
