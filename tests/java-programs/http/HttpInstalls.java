import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

import com.vylo.ams.AmsUtil;
import com.vylo.ams.InstallException;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.Installer;
import com.vylo.ams.RetryWait;

// Forced installs from install_server.py: the answer a URL gets (installed,
// or the installer's reason), and what the server saw meanwhile (status
// reports, credentials sent to another host). The waits before asking a
// busy server again are recorded instead of slept.
public class HttpInstalls implements Runnable {
    static final ByteArrayOutputStream requests = new ByteArrayOutputStream();
    static final StringBuffer waits = new StringBuffer();

    static String base() {
        return "http://127.0.0.1:" + System.getProperty("net.http") + "/";
    }

    public void run() {
        try {
            System.out.println("registry loaded whole: " + Installer.startUp());
            AmsUtil.requestLog = new PrintStream(requests);
            RetryWait.current = new RetryWait() {
                public void await(int seconds, InstallRequest r) {
                    waits.append(" ").append(seconds);
                }
            };
            String[] paths = {"plain/one.jad", "retry/one.jad", "busy/0/one.jad", "busy/-5/one.jad",
                              "busy/999999999/one.jad", "busy/7/one.jad", "auth/one.jad", "auth/one.jad user pw",
                              "digest/one.jad", "403/one.jad", "404/one.jad", "gzip/one.jad", "cut/one.jad",
                              "away/one.jad user pw", "filejar.jad", "socket/one.jad", "big.jad"};
            for (int i = 0; i < paths.length; i++) {
                install(paths[i]);
            }
            cancelWhileStalled();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
    }

    static void install(String line) throws IOException {
        String path = line;
        InstallRequest r;
        int space = line.indexOf(' ');
        if (space > 0) {
            path = line.substring(0, space);
            r = new InstallRequest(base() + path, true, 0);
            r.userName = "user";
            r.password = "pw";
        } else {
            r = new InstallRequest(base() + path, true, 0);
        }
        String result;
        try {
            result = "installed " + Installer.getInstance().install(r);
        } catch (InstallException e) {
            result = "reason " + e.reason + (e.detail != null ? " (" + e.detail + ")" : "");
        } catch (IOException e) {
            result = e.getMessage();
        }
        Installer.getInstance().cleanup(r);
        requests.reset();
        if (waits.length() > 0) {
            result += ", waited" + waits;
            waits.setLength(0);
        }
        System.out.println(line + ": " + masked(result) + events());
    }

    // A cancel from another thread ends a download blocked on the answer's head.
    static void cancelWhileStalled() throws IOException {
        final Installer installer = Installer.getInstance();
        Thread canceller = new Thread() {
            public void run() {
                try {
                    while (installer.connection == null) {
                        Thread.sleep(20);
                    }
                    Thread.sleep(500);
                    installer.cancel();
                } catch (InterruptedException e) {
                    // the install ends either way
                }
            }
        };
        canceller.start();
        long start = System.currentTimeMillis();
        install("stall/one.jad");
        System.out.println("ended in under 10 s: " + (System.currentTimeMillis() - start < 10000));
    }

    static String masked(String text) {
        String port = ":" + System.getProperty("net.http");
        int at;
        while (text != null && (at = text.indexOf(port)) >= 0) {
            text = text.substring(0, at) + ":@P" + text.substring(at + port.length());
        }
        return text;
    }

    // What the server recorded since the last call.
    static String events() throws IOException {
        HttpConnection c = (HttpConnection) Connector.open(base() + "events");
        InputStream in = c.openInputStream();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        int b;
        while ((b = in.read()) != -1) {
            out.write(b);
        }
        in.close();
        c.close();
        String text = new String(out.toByteArray()).replace('\n', '|');
        return text.length() == 0 ? "" : " [" + masked(text) + "]";
    }
}
