import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import javax.microedition.io.HttpConnection;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.AmsUtil;
import com.vylo.ams.HttpOpener;
import com.vylo.ams.InstallNotification;
import com.vylo.io.NativeFile;

// Install status reports: notify.data as the host JVM's DataOutputStream
// writes it, read back whole, empty, cut short and damaged; delivery
// through a stand-in for the HTTP connections that fails or answers by
// URL: what a POST sends, which reports wait and how their retries run out.
public class StatusReports implements Runnable, HttpOpener {
    static final String DATA = "/appdb/notify.data";
    static final StringBuffer log = new StringBuffer();

    public void run() {
        try {
            NativeFile.mkdir("/appdb");
            statusLines();
            AmsUtil.setHttpOpener(null);
            System.out.println("without connections: delivered " + InstallNotification.post("http://a.example/", 1,
                    "900 Success", null));
            AmsUtil.setHttpOpener(this);
            fileFormat();
            delivery();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void statusLines() {
        StringBuffer out = new StringBuffer("status lines:");
        for (int i = -1; i <= 36; i++) {
            out.append("\n  ").append(i).append(' ').append(InstallNotification.statusText(i));
        }
        System.out.println(out.toString());
    }

    static void fileFormat() throws IOException {
        System.out.println("-- notify.data");
        InstallNotification.loadAll();
        System.out.println("no file: " + list());
        InstallNotification.queue("http://a.example/ok", "", 9, "900 Success");
        InstallNotification.queue("http://b.example/\u00fcn\u00ef", null, 1, "902 User Cancelled");
        InstallNotification.queue("http://c.example/x", "s3_", 0, "912 Deletion Notification");
        byte[] written = CommandLines.readFile(DATA);
        byte[] host = CommandLines.readFile("/host/notify.data");
        System.out.println(written.length + " bytes, equal to the host JVM's: " + CommandLines.equal(written, host));
        InstallNotification.loadAll();
        System.out.println("read back: " + list());
        int[] cuts = {0, 3, 4, 5, 6, 30, 41, 42, host.length - 1};
        for (int i = 0; i < cuts.length; i++) {
            DescriptorTables.writeFile(DATA, host, cuts[i]);
            InstallNotification.loadAll();
            System.out.println("cut at " + cuts[i] + ": " + list());
        }
        byte[] damaged = new byte[host.length];
        System.arraycopy(host, 0, damaged, 0, host.length);
        damaged[11] = (byte) 0xC0;  // in "900 Success": a lead byte with no follower
        DescriptorTables.writeFile(DATA, damaged, damaged.length);
        InstallNotification.loadAll();
        System.out.println("bad byte in the first body: " + list());
        // A save that ended before its rename leaves notify.data as it was.
        DescriptorTables.writeFile(DATA, host, host.length);
        DescriptorTables.writeFile("/appdb/notify.wrt", host, 7);
        InstallNotification.loadAll();
        System.out.println("beside a half-written notify.wrt: " + list() + ", notify.wrt left "
                + AmsStorage.exists("/appdb/notify.wrt"));
        NativeFile.delete(DATA);
    }

    static void delivery() throws IOException {
        System.out.println("-- delivery");
        InstallNotification.loadAll();
        boolean ok = InstallNotification.post("http://ok.example/report", 1, "900 Success \u00fc", null);
        System.out.println("delivered " + ok + ": " + takeLog());
        ok = InstallNotification.post("http://closefail.example/", 1, "900 Success", null);
        System.out.println("close fails, delivered " + ok + ": " + takeLog());
        String[] failing = {"http://fail.example/io", "http://bad.example/argument", "http://cast.example/class"};
        for (int i = 0; i < failing.length; i++) {
            ok = InstallNotification.post(failing[i], 1, "907 Invalid JAR", null);
            System.out.println("null key, " + failing[i] + ": delivered " + ok + ", " + list() + ", " + takeLog());
        }
        InstallNotification.post("http://fail.example/success", 9, "900 Success", "");
        System.out.println("failed with key \"\": " + list() + ", " + takeLog());
        for (int round = 1; round <= 10; round++) {
            InstallNotification.retryPending(null);
            System.out.println("  further failure " + round + ": " + list() + ", " + fileCount() + " in the file, "
                    + takeLog());
        }
        InstallNotification.queue("http://fail.example/a1", "a", 2, "912 Deletion Notification");
        InstallNotification.queue("http://fail.example/b1", "b", 2, "912 Deletion Notification");
        InstallNotification.queue("http://fail.example/a2", "a", 0, "912 Deletion Notification");
        InstallNotification.queue("http://ok.example/a3", "a", 5, "900 Success");
        InstallNotification.queue("http://ok.example/n", null, 1, "902 User Cancelled");
        takeLog();
        InstallNotification.retryPending("a");
        System.out.println("retry of key a: " + takeLog() + " -> " + list() + ", " + fileCount() + " in the file");
        InstallNotification.retryPending("none");
        System.out.println("retry of key none: " + takeLog() + " -> " + list());
        InstallNotification.unqueue((InstallNotification) InstallNotification.pending.elementAt(0));
        System.out.println("first unqueued: " + list() + ", " + fileCount() + " in the file");
        InstallNotification.retryPending(null);
        System.out.println("retry of all: " + takeLog() + " -> " + list() + ", " + fileCount() + " in the file");
    }

    static String list() {
        StringBuffer out = new StringBuffer();
        out.append(InstallNotification.pending.size()).append(" pending");
        for (int i = 0; i < InstallNotification.pending.size(); i++) {
            InstallNotification n = (InstallNotification) InstallNotification.pending.elementAt(i);
            out.append(i == 0 ? " [" : "; ").append(n.retriesLeft).append(' ');
            out.append(n.key == null ? "null" : "\"" + n.key + "\"").append(' ').append(n.body).append(' ');
            DescriptorTables.escape(out, n.url);
        }
        return InstallNotification.pending.size() == 0 ? out.toString() : out.append(']').toString();
    }

    // The records notify.data holds now.
    static int fileCount() throws IOException {
        if (!AmsStorage.exists(DATA)) {
            return -1;
        }
        DataInputStream in = AmsStorage.openDataInput(DATA);
        int count = 0;
        try {
            for (;;) {
                in.readInt();
                if (in.readBoolean()) {
                    in.readUTF();
                }
                in.readUTF();
                in.readUTF();
                count++;
            }
        } catch (IOException end) {
            in.close();
            return count;
        }
    }

    static String takeLog() {
        String s = log.toString();
        log.setLength(0);
        return s.length() == 0 ? "(no connection)" : s;
    }

    // ---------------------------------------------------------------- the stand-in

    public HttpConnection open(String url, int mode) throws IOException {
        log.append("open ").append(url).append(" mode ").append(mode);
        if (url.indexOf("fail.example") > 0 && url.indexOf("closefail") < 0) {
            log.append(" refused; ");
            throw new IOException("refused");
        }
        if (url.indexOf("bad.example") > 0) {
            log.append(" refused; ");
            throw new IllegalArgumentException("bad URL");
        }
        if (url.indexOf("cast.example") > 0) {
            log.append(" refused; ");
            throw new ClassCastException("not HTTP");
        }
        return new Connection(url.indexOf("closefail") > 0);
    }

    static class Connection implements HttpConnection {
        final boolean failClose;
        final ByteArrayOutputStream body = new ByteArrayOutputStream();

        Connection(boolean failClose) {
            this.failClose = failClose;
        }

        public void setRequestMethod(String method) {
            log.append(", ").append(method);
        }

        public void setRequestProperty(String key, String value) {
            log.append(", ").append(key).append(": ");
            log.append(key.equals("User-Agent") ? (value.length() > 0 ? "(set)" : "(empty)") : value);
        }

        public OutputStream openOutputStream() {
            return body;
        }

        public int getResponseCode() {
            byte[] bytes = body.toByteArray();
            log.append(", body");
            for (int i = 0; i < bytes.length; i++) {
                log.append(' ').append(Integer.toHexString(bytes[i] & 0xFF));
            }
            log.append(", response read");
            return 200;
        }

        public void close() throws IOException {
            log.append(", closed; ");
            if (failClose) {
                throw new IOException("close failed");
            }
        }

        public DataOutputStream openDataOutputStream() {
            return new DataOutputStream(body);
        }

        public InputStream openInputStream() throws IOException {
            throw new IOException("no response body");
        }

        public DataInputStream openDataInputStream() throws IOException {
            throw new IOException("no response body");
        }

        public String getType() {
            return null;
        }

        public String getEncoding() {
            return null;
        }

        public long getLength() {
            return -1;
        }

        public String getURL() {
            return null;
        }

        public String getProtocol() {
            return "http";
        }

        public String getHost() {
            return null;
        }

        public String getFile() {
            return null;
        }

        public String getRef() {
            return null;
        }

        public String getQuery() {
            return null;
        }

        public int getPort() {
            return 80;
        }

        public String getRequestMethod() {
            return null;
        }

        public String getRequestProperty(String key) {
            return null;
        }

        public String getResponseMessage() {
            return "OK";
        }

        public long getExpiration() {
            return 0;
        }

        public long getDate() {
            return 0;
        }

        public long getLastModified() {
            return 0;
        }

        public String getHeaderField(String name) {
            return null;
        }

        public int getHeaderFieldInt(String name, int def) {
            return def;
        }

        public long getHeaderFieldDate(String name, long def) {
            return def;
        }

        public String getHeaderField(int n) {
            return null;
        }

        public String getHeaderFieldKey(int n) {
            return null;
        }
    }
}
