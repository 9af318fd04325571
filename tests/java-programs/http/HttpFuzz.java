import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

// Mutated answers of scripted_server.py ("/fuzz/SEED"): each must give a
// response or an IOException, nothing else. -Dhttp.fuzz.cases bounds the
// run (a long one by hand, tools/http_fuzz.sh, which sets -Dhttp.fuzz.report
// to have the counts and the pace printed).
public class HttpFuzz implements Runnable {
    public void run() {
        String bound = System.getProperty("http.fuzz.cases");
        int cases = bound == null ? 150 : Integer.parseInt(bound);
        String base = "http://127.0.0.1:" + System.getProperty("net.http") + "/fuzz/";
        int answered = 0;
        int refused = 0;
        int other = 0;
        long start = System.currentTimeMillis();
        for (int seed = 0; seed < cases; seed++) {
            HttpConnection c = null;
            try {
                c = (HttpConnection) Connector.open(base + seed);
                c.getResponseCode();
                InputStream in = c.openInputStream();
                byte[] b = new byte[100];
                while (in.read(b, 0, b.length) != -1) {
                }
                in.close();
                answered++;
            } catch (IOException e) {
                refused++;
            } catch (Throwable t) {
                other++;
                System.out.println("seed " + seed + ": " + t);
            } finally {
                try {
                    if (c != null) {
                        c.close();
                    }
                } catch (IOException e) {
                    // closed all the same
                }
            }
        }
        long millis = Math.max(1, System.currentTimeMillis() - start);
        if (System.getProperty("http.fuzz.report") != null) {
            System.out.println("fuzz: " + cases + " cases, " + answered + " responses, " + refused + " IOExceptions, "
                + other + " others, " + (cases * 1000L / millis) + " cases/s");
        }
        System.out.println("fuzz: " + (other == 0 ? "responses and IOExceptions only" : other + " other failures"));
    }
}
