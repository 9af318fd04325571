import com.vylo.net.SocketConnectionImpl;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.SocketConnection;

// Host names through the resolver, answered by the DNS responder of
// servers.py; a lookup parks only its own thread.
public class SocketLookups implements Runnable {
    static SocketConnection open(String host) throws Exception {
        int port = Integer.parseInt(System.getProperty("net.echo"));
        return (SocketConnection) new SocketConnectionImpl().openPrim("//" + host + ":" + port, 3, false);
    }

    static volatile boolean waiting;
    static volatile int ticks;

    public void run() {
        try {
            SocketConnection s = open("echo.vylo.test");
            OutputStream out = s.openOutputStream();
            InputStream in = s.openInputStream();
            out.write('n');
            System.out.println("echo.vylo.test is " + s.getAddress() + ", echoes " + (char) in.read());
            out.close();
            in.close();
            s.close();
        } catch (Exception e) {
            System.out.println("echo.vylo.test: " + e);
        }
        String[] missing = {"missing.vylo.test", "silent.vylo.test"};
        for (int i = 0; i < missing.length; i++) {
            waiting = true;
            ticks = 0;
            Thread ticker = new Thread() {
                public void run() {
                    while (waiting) {
                        ticks++;
                        try {
                            Thread.sleep(50);
                        } catch (InterruptedException e) {
                        }
                    }
                }
            };
            ticker.start();
            long start = System.currentTimeMillis();
            try {
                open(missing[i]);
                System.out.println(missing[i] + ": opened");
            } catch (Exception e) {
                long waited = System.currentTimeMillis() - start;
                System.out.println(missing[i] + ": " + (e instanceof ConnectionNotFoundException) + " " + e.getMessage());
                if (i == 1) {
                    System.out.println("the silent lookup waited for the time-out " + (waited >= 1000)
                                       + ", another thread ran meanwhile " + (ticks >= 2));
                }
            }
            waiting = false;
            try {
                ticker.join();
            } catch (InterruptedException e) {
            }
        }
    }
}
