import com.vylo.net.SocketConnectionImpl;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.SocketConnection;

// Socket connections against the servers of servers.py on loopback.
public class SocketStreams implements Runnable {
    static final int SIZE = 1 << 20;

    static int port(String name) {
        return Integer.parseInt(System.getProperty("net." + name));
    }

    static SocketConnection open(String host, int port) throws IOException {
        return (SocketConnection) new SocketConnectionImpl().openPrim("//" + host + ":" + port, 3, false);
    }

    static SocketConnection open(String server) throws IOException {
        return open("127.0.0.1", port(server));
    }

    // The pattern servers.py makes, and its position-weighted checksum.
    static int x = 1;

    static void fill(byte[] b, int n) {
        for (int i = 0; i < n; i++) {
            x = (x * 1103515245 + 12345) & 0x7FFFFFFF;
            b[i] = (byte) (x >> 16);
        }
    }

    static int sum;
    static int position;

    static void add(byte[] b, int n) {
        for (int i = 0; i < n; i++) {
            sum = (sum + (b[i] & 255) * (position++ % 251 + 1)) & 0x7FFFFFFF;
        }
    }

    static String readLine(InputStream in) throws IOException {
        StringBuffer line = new StringBuffer();
        int c;
        while ((c = in.read()) != -1 && c != '\n') {
            line.append((char) c);
        }
        return line.toString();
    }

    static String name(Throwable t) {
        String n = t.getClass().getName();
        return t.getMessage() == null ? n : n + ": " + t.getMessage();
    }

    public void run() {
        String[] cases = {"echo", "upload", "download", "refused", "unresolved", "interrupted", "options", "addresses",
                          "closing", "names", "collected"};
        for (int i = 0; i < cases.length; i++) {
            try {
                runCase(cases[i]);
            } catch (Throwable t) {
                System.out.println(cases[i] + ": " + name(t));
            }
        }
    }

    void runCase(String c) throws Exception {
        if (c.equals("echo")) {
            SocketConnection s = open("echo");
            OutputStream out = s.openOutputStream();
            InputStream in = s.openInputStream();
            out.write("hello, socket".getBytes());
            byte[] back = new byte[13];
            int got = 0;
            while (got < back.length) {
                got += in.read(back, got, back.length - got);
            }
            System.out.println("echo: " + new String(back));
            s.close();
            in.close();
            out.close();
        } else if (c.equals("upload")) {
            SocketConnection s = open("sink");
            OutputStream out = s.openOutputStream();
            InputStream in = s.openInputStream();
            byte[] chunk = new byte[4096];
            x = 1;
            sum = 0;
            position = 0;
            for (int done = 0; done < SIZE; done += chunk.length) {
                fill(chunk, chunk.length);
                add(chunk, chunk.length);
                out.write(chunk);
            }
            out.close();  // the half-close: the server reads to the end, then answers
            String reply = readLine(in);
            System.out.println("upload: " + (reply.equals(SIZE + " " + sum) ? "server saw every byte" : reply));
            System.out.println("upload: after the reply " + in.read());
            in.close();
            s.close();
        } else if (c.equals("download")) {
            SocketConnection s = open("source");
            InputStream in = s.openInputStream();
            byte[] chunk = new byte[3000];
            byte[] expected = new byte[SIZE];
            x = 1;
            fill(expected, SIZE);
            sum = 0;
            position = 0;
            add(expected, SIZE);
            int wanted = sum;
            sum = 0;
            position = 0;
            int n;
            while ((n = in.read(chunk, 0, chunk.length)) > 0) {
                add(chunk, n);
            }
            System.out.println("download: " + position + " bytes, " + (sum == wanted ? "checksum agrees" : "checksum differs"));
            System.out.println("download: at the end " + n + " " + in.read() + " " + in.read(chunk, 0, 0));
            in.close();
            s.close();
        } else if (c.equals("refused")) {
            try {
                open("closed");
                System.out.println("refused: opened");
            } catch (ConnectionNotFoundException e) {
                System.out.println("refused: " + name(e));
            }
        } else if (c.equals("unresolved")) {
            try {
                open("255.255.255.255", 1);
            } catch (ConnectionNotFoundException e) {
                System.out.println("unresolved: " + name(e));
            }
        } else if (c.equals("interrupted")) {
            final SocketConnection s = open("echo");  // nothing written: nothing comes
            final InputStream in = s.openInputStream();
            final String[] outcome = new String[1];
            final boolean[] reading = new boolean[1];
            Thread reader = new Thread() {
                public void run() {
                    try {
                        reading[0] = true;
                        outcome[0] = "read " + in.read();
                    } catch (Throwable t) {
                        outcome[0] = name(t);
                    }
                }
            };
            reader.start();
            while (!reading[0]) {
                Thread.sleep(10);
            }
            Thread.sleep(200);  // the read has parked by now
            in.close();
            reader.join();
            System.out.println("interrupted: " + outcome[0]);
            s.close();
        } else if (c.equals("options")) {
            SocketConnection s = open("echo");
            System.out.println("options: fresh LINGER " + s.getSocketOption(SocketConnection.LINGER));
            int rcvbuf = s.getSocketOption(SocketConnection.RCVBUF);
            s.setSocketOption(SocketConnection.RCVBUF, 8192);
            System.out.println("options: RCVBUF unchanged " + (s.getSocketOption(SocketConnection.RCVBUF) == rcvbuf));
            s.setSocketOption(SocketConnection.LINGER, 5);
            System.out.println("options: LINGER " + s.getSocketOption(SocketConnection.LINGER));
            s.setSocketOption(SocketConnection.DELAY, 0);
            System.out.println("options: DELAY " + s.getSocketOption(SocketConnection.DELAY));
            s.setSocketOption(SocketConnection.KEEPALIVE, 1);
            System.out.println("options: KEEPALIVE " + s.getSocketOption(SocketConnection.KEEPALIVE));
            System.out.println("options: SNDBUF positive " + (s.getSocketOption(SocketConnection.SNDBUF) > 0));
            byte[] bad = {SocketConnection.DELAY, 9};
            int[] values = {-1, 1};
            for (int i = 0; i < bad.length; i++) {
                try {
                    s.setSocketOption(bad[i], values[i]);
                } catch (IllegalArgumentException e) {
                    System.out.println("options: set " + bad[i] + " " + values[i] + " " + name(e));
                }
            }
            try {
                s.getSocketOption((byte) 5);
            } catch (IllegalArgumentException e) {
                System.out.println("options: get 5 " + name(e));
            }
            s.close();
        } else if (c.equals("addresses")) {
            SocketConnection s = open("echo");
            System.out.println("addresses: " + s.getAddress() + ":" + (s.getPort() == port("echo") ? "the server's port" : "?")
                               + " from " + s.getLocalAddress() + (s.getLocalPort() > 0 ? " and a port" : " no port"));
            s.close();
        } else if (c.equals("closing")) {
            SocketConnection s = open("echo");
            InputStream in = s.openInputStream();
            OutputStream out = s.openOutputStream();
            s.close();
            out.write('k');
            System.out.println("closing: the connection closed, its streams work " + (char) in.read());
            s.close();
            try {
                s.openInputStream();
            } catch (IOException e) {
                System.out.println("closing: open a stream after close " + name(e));
            }
            try {
                s.getAddress();
            } catch (IOException e) {
                System.out.println("closing: address after close " + name(e));
            }
            out.close();
            System.out.println("closing: the server ends the echo " + in.read());
            in.close();
            in.close();
            try {
                in.read();
            } catch (IOException e) {
                System.out.println("closing: read after close " + name(e));
            }
            try {
                out.write(1);
            } catch (IOException e) {
                System.out.println("closing: write after close " + name(e));
            }
            SocketConnection t = open("echo");
            t.openOutputStream().close();
            try {
                t.openOutputStream();
            } catch (IOException e) {
                System.out.println("closing: a second output stream " + name(e));
            }
            t.close();
        } else if (c.equals("names")) {
            String[] names = {"127.0.0.1:1", "//127.0.0.1", "///x:1", "//127.0.0.1:99999", "//127.0.0.1:12/path"};
            for (int i = 0; i < names.length; i++) {
                try {
                    new SocketConnectionImpl().openPrim(names[i], 3, false);
                } catch (IllegalArgumentException e) {
                    System.out.println("names: " + name(e));
                }
            }
            SocketConnection s = open("localhost", port("echo"));
            System.out.println("names: localhost is " + s.getAddress());
            s.close();
        } else if (c.equals("collected")) {
            int before = ended();
            open("holder");  // dropped at once: the collector's cleanup aborts it
            System.gc();
            long deadline = System.currentTimeMillis() + 20000;
            while (ended() == before && System.currentTimeMillis() < deadline) {
                System.gc();
                Thread.sleep(50);
            }
            System.out.println("collected: the server saw the socket end " + (ended() > before));
        }
    }

    static int ended() throws IOException {
        SocketConnection s = open("stats");
        InputStream in = s.openInputStream();
        int n = Integer.parseInt(readLine(in));
        in.close();
        s.close();
        return n;
    }
}
