import java.io.OutputStream;

import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.midlet.MIDlet;

// A harness test: passes when its domain grants HTTP without a question,
// posts the verdict with its name to the harness's result URL and ends.
public class BetaTest extends MIDlet implements Runnable {
    protected void startApp() {
        new Thread(this).start();
    }

    public void run() {
        int answer = checkPermission("javax.microedition.io.Connector.http");
        System.out.println("BetaTest checkPermission http: " + answer);
        String verdict = (answer == 1 ? "PASSED " : "FAILED ") + "BetaTest";
        try {
            HttpConnection c = (HttpConnection) Connector.open(getAppProperty("Harness-Result-URL"));
            c.setRequestMethod(HttpConnection.POST);
            OutputStream out = c.openOutputStream();
            out.write(verdict.getBytes());
            out.close();
            System.out.println("BetaTest posted: " + c.getResponseCode());
            c.close();
        } catch (Exception e) {
            System.out.println("BetaTest not posted: " + e);
        }
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
