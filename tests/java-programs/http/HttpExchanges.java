import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

// HTTP connections against scripted_server.py: the exact bytes of the
// requests (echoed back by the server), the answers it scripts, and the
// malformed answers, each of which must give its own IOException.
public class HttpExchanges implements Runnable {
    static String base() {
        return "http://127.0.0.1:" + System.getProperty("net.http");
    }

    static HttpConnection open(String path) throws IOException {
        return (HttpConnection) Connector.open(base() + path);
    }

    static String name(Throwable t) {
        String n = t.getClass().getName();
        return t.getMessage() == null ? n : n + ": " + t.getMessage();
    }

    static byte[] readAll(InputStream in) throws IOException {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        byte[] b = new byte[1024];
        int n;
        while ((n = in.read(b, 0, b.length)) != -1) {
            out.write(b, 0, n);
        }
        return out.toByteArray();
    }

    // The server's port changes from run to run: shown as @P.
    static String masked(String line) {
        String port = ":" + System.getProperty("net.http");
        int at;
        while ((at = line.indexOf(port)) >= 0) {
            line = line.substring(0, at) + ":@P" + line.substring(at + port.length());
        }
        return line;
    }

    // Lines of the bytes with CR shown as \r; a run of more than eight
    // equal bytes as x{count}.
    static void printBytes(String label, byte[] b) {
        StringBuffer line = new StringBuffer(label + "|");
        for (int i = 0; i < b.length; i++) {
            int run = 1;
            while (i + run < b.length && b[i + run] == b[i]) {
                run++;
            }
            if (run > 8) {
                line.append((char) b[i]).append('{').append(run).append('}');
                i += run - 1;
                continue;
            }
            char c = (char) (b[i] & 0xFF);
            if (c == '\n') {
                System.out.println(masked(line.toString()));
                line = new StringBuffer(label + "|");
            } else if (c == '\r') {
                line.append("\\r");
            } else if (c < ' ' || c > '~') {
                line.append("\\x").append(Integer.toHexString(c));
            } else {
                line.append(c);
            }
        }
        if (line.length() > label.length() + 1) {
            System.out.println(masked(line.toString()));
        }
    }

    static byte[] body(int n, char c) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) c;
        }
        return b;
    }

    public void run() {
        String[] requests = {"get", "post-100", "post-5000", "flush-10", "host-header", "same-key", "lower-ua",
                             "head-method", "blanks", "refused"};
        for (int i = 0; i < requests.length; i++) {
            try {
                request(requests[i]);
            } catch (Throwable t) {
                System.out.println(requests[i] + ": " + name(t));
            }
        }
        String[] answers = {"continue", "early-hints", "head", "to-close", "chunk-ext", "folded", "dates",
                            "no-status", "no-space", "not-http", "no-reason", "bad-code", "long-code", "no-colon",
                            "empty-key", "long-line", "long-fold", "many-fields", "interims", "no-chunk-size",
                            "bad-chunk-size", "bad-chunk-end", "cut-body", "cut-head"};
        answers("/r/", answers);
        // The server keeps these open: each read must end on what the
        // answer itself says, never on the server's close.
        answers("/k/", new String[] {"continue", "head", "head-chunked", "no-content", "not-modified", "switching",
                                     "identity-chunked", "bare-status"});
        lengths(new String[] {"length-twice", "length-unequal-list", "length-huge", "length-past-int", "length-plus",
                              "length-spaced", "length-empty", "length-trailing-comma", "negative-length",
                              "length-equal-list", "length-repeated"});
        try {
            streams();
        } catch (Throwable t) {
            System.out.println("streams: " + name(t));
        }
    }

    void answers(String prefix, String[] names) {
        for (int i = 0; i < names.length; i++) {
            String label = prefix.equals("/k/") ? "kept " + names[i] : names[i];
            try {
                answer(prefix, names[i], label);
            } catch (IOException e) {
                System.out.println(label + ": " + name(e));
            } catch (Throwable t) {
                System.out.println(label + ": NOT AN IOException " + name(t));
            }
        }
    }

    void request(String c) throws IOException {
        // Blanks and letters beyond ASCII cannot stand in a request line.
        HttpConnection h = open(c.equals("blanks") ? "/echo/a b/\u00e9?q=x y#frag" : "/echo/" + c + "?q=1#frag");
        if (c.equals("post-100") || c.equals("post-5000") || c.equals("flush-10")) {
            h.setRequestMethod(HttpConnection.POST);
            OutputStream out = h.openOutputStream();
            if (c.equals("flush-10")) {
                out.write(body(10, 'f'));
                out.flush();
            } else {
                out.write(body(c.equals("post-100") ? 100 : 5000, 'p'));
            }
            if (c.equals("post-5000")) {
                out.close();
            }
        } else if (c.equals("host-header")) {
            h.setRequestProperty("Accept", "*/*");
            h.setRequestProperty("Host", "elsewhere.example");
            h.setRequestProperty("X-After", "1");
        } else if (c.equals("same-key")) {
            h.setRequestProperty("X-One", "first");
            h.setRequestProperty("X-Two", "2");
            h.setRequestProperty("X-One", "second \r\n folded");
        } else if (c.equals("lower-ua")) {
            h.setRequestProperty("user-agent", "Mine/1.0");
        } else if (c.equals("head-method")) {
            h.setRequestMethod(HttpConnection.HEAD);
        } else if (c.equals("refused")) {
            refused(h);
            return;
        }
        System.out.println(c + ": " + h.getResponseCode() + " " + h.getResponseMessage());
        if (!c.equals("head-method")) {
            InputStream in = h.openInputStream();
            printBytes(c, readAll(in));
            in.close();
        }
        h.close();
    }

    static final String[][] REFUSED = {
        {"Bad Key", "v"}, {"K\r\nX-Injected", "v"}, {"", "v"}, {"K:", "v"},
        {"X-V", "v\nX-Injected: y"}, {"X-V", "v\r\nX-Injected: y"}, {"X-V", "v\r"}, {"X-V", "v\r\n"},
        {"X-V", "v\u0000"}, {"X-V", "v\u007f"}, {"X-V", "tab\tok"}, {"X-V", "fold\r\n ok"},
    };

    void refused(HttpConnection h) throws IOException {
        for (int i = 0; i < REFUSED.length; i++) {
            String result;
            try {
                h.setRequestProperty(REFUSED[i][0], REFUSED[i][1]);
                result = "accepted";
            } catch (IllegalArgumentException e) {
                result = name(e);
            }
            printBytes("refused " + i, (REFUSED[i][0] + " = " + REFUSED[i][1] + " -> " + result).getBytes());
        }
        try {
            h.setRequestMethod("PUT");
        } catch (IOException e) {
            System.out.println("PUT: " + name(e));
        }
        h.close();
        String[] urls = {"/a\r\nX-Injected: y", "/a?b\u0000", "http://:80/", "http://", "/x\u007f"};
        for (int i = 0; i < urls.length; i++) {
            try {
                String url = urls[i].startsWith("http") ? urls[i] : base() + urls[i];
                Connector.open(url).close();
                System.out.println("url " + i + ": opened");
            } catch (Exception e) {
                System.out.println("url " + i + ": " + name(e));
            }
        }
    }

    void answer(String prefix, String c, String label) throws IOException {
        HttpConnection h = open(prefix + c);
        try {
            if (c.startsWith("head")) {
                h.setRequestMethod(HttpConnection.HEAD);
            }
            StringBuffer b = new StringBuffer(label + ": " + h.getResponseCode() + " " + h.getResponseMessage());
            for (int i = 0; h.getHeaderFieldKey(i) != null; i++) {
                b.append(" [").append(h.getHeaderFieldKey(i)).append('=').append(h.getHeaderField(i)).append(']');
            }
            b.append(" length ").append(h.getLength());
            if (c.equals("dates")) {
                b.append(" date ").append(h.getDate()).append(" expires ").append(h.getExpiration());
            }
            System.out.println(b.toString());
            InputStream in = h.openInputStream();
            byte[] got = readAll(in);
            System.out.println(label + " body [" + new String(got) + "] then " + in.read());
            in.close();
        } finally {
            h.close();
        }
    }

    // Content-Length values that cannot be trusted, from servers that keep
    // the connection: the first call that needs the answer fails at once,
    // whether a read or the length (which swallows it) comes first, and so
    // does every later one; equal repeats are one length.
    void lengths(String[] names) {
        for (int i = 0; i < names.length; i++) {
            for (int lengthFirst = 0; lengthFirst < 2; lengthFirst++) {
                String label = "kept " + names[i] + (lengthFirst == 1 ? ", length first" : ", read first");
                try {
                    lengthCase(names[i], lengthFirst == 1, label);
                } catch (Throwable t) {
                    System.out.println(label + ": NOT AN IOException " + name(t));
                }
            }
        }
    }

    void lengthCase(String c, boolean lengthFirst, String label) throws IOException {
        HttpConnection h = open("/k/" + c);
        InputStream in = null;
        String length = lengthFirst ? "length " + h.getLength() + ", " : "";
        try {
            in = h.openInputStream();
            byte[] got = readAll(in);
            System.out.println(label + ": " + length + "body [" + new String(got) + "] length " + h.getLength());
        } catch (IOException e) {
            String again;
            try {
                again = "code " + h.getResponseCode();
            } catch (IOException e2) {
                again = name(e2);
            }
            System.out.println(label + ": " + length + name(e) + "; then length " + h.getLength() + ", " + again);
        } finally {
            if (in != null) {
                in.close();
            }
            h.close();
        }
    }

    // The stream's own checks, and use after close.
    void streams() throws IOException {
        HttpConnection h = open("/r/to-close");
        InputStream in = h.openInputStream();
        System.out.println("read 0 of empty: " + in.read(new byte[0], 0, 0));
        try {
            in.read(new byte[0], 0, 1);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("read 1 of empty: " + name(e));
        }
        try {
            h.setRequestMethod(HttpConnection.POST);
        } catch (IOException e) {
            System.out.println("method after head: " + name(e));
        }
        in.close();
        try {
            in.read();
        } catch (IOException e) {
            System.out.println("read after close: " + name(e));
        }
        try {
            h.openInputStream();
        } catch (IOException e) {
            System.out.println("second input stream: " + name(e));
        }
        h.close();
        try {
            h.getResponseCode();
        } catch (IOException e) {
            System.out.println("after close: " + name(e));
        }
    }
}
