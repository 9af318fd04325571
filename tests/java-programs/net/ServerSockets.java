import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.ServerSocketConnection;
import javax.microedition.io.StreamConnection;

// Server socket connections: a listening socket on a free port, a client of
// this program connecting to it, the accepted connection's bytes both ways,
// and the port free again once the server connection is closed.
public class ServerSockets implements Runnable {
    public void run() {
        try {
            serve();
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
    }

    static void serve() throws Exception {
        ServerSocketConnection server = (ServerSocketConnection) Connector.open("socket://:");
        int port = server.getLocalPort();
        System.out.println("listening: " + (port > 0 && port <= 65535));
        StreamConnection client = (StreamConnection) Connector.open("socket://127.0.0.1:" + port);
        OutputStream clientOut = client.openOutputStream();
        clientOut.write("ping\n".getBytes());
        clientOut.flush();
        StreamConnection accepted = server.acceptAndOpen();
        InputStream in = accepted.openInputStream();
        OutputStream out = accepted.openOutputStream();
        String line = readLine(in);
        System.out.println("server read: " + line);
        out.write(("echo " + line + "\n").getBytes());
        out.flush();
        InputStream clientIn = client.openInputStream();
        System.out.println("client read: " + readLine(clientIn));
        out.close();
        in.close();
        accepted.close();
        System.out.println("client at the end: " + clientIn.read());
        clientIn.close();
        clientOut.close();
        client.close();
        server.close();
        try {
            server.acceptAndOpen();
            System.out.println("accept after close: no exception");
        } catch (IOException e) {
            System.out.println("accept after close: IOException");
        }
        ServerSocketConnection again = (ServerSocketConnection) Connector.open("socket://:" + port);
        System.out.println("the same port again: " + (again.getLocalPort() == port));
        again.close();
        String[] bad = {"socket://:65536", "socket://:5x"};
        for (int i = 0; i < bad.length; i++) {
            try {
                Connector.open(bad[i]);
                System.out.println(bad[i] + ": opened");
            } catch (IllegalArgumentException e) {
                System.out.println(bad[i] + ": IllegalArgumentException");
            }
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
}
