package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Vector;

import javax.microedition.io.HttpConnection;

// Install and delete status reports: one report ("900 Success" and the
// like) POSTed to the URL a descriptor names. Reports that could not be
// delivered and must not be lost wait in the pending list, kept in
// notify.data (written whole to notify.wrt, then renamed over it) and
// retried later until delivered or out of retries.
public class InstallNotification {
    public static final String FILE_NAME = "notify.data";
    public static final String TEMP_NAME = "notify.wrt";

    // Status lines by status index; an index without one gives "".
    private static final String[] STATUS_LINES = new String[36];

    static {
        String[][] lines = {
            {"900 Success", "0"},
            {"901 Insufficient Memory", "1,17,18"},
            {"902 User Cancelled", "2,19,20,21"},
            {"903 Loss of Service", "3"},
            {"904 JAR size mismatch", "4"},
            {"905 Attribute Mismatch", "5"},
            {"906 Invalid Descriptor", "6,22,23,24,26"},
            {"907 Invalid JAR", "7,27,28,29,30"},
            {"908 Incompatible Configuration or Profile", "8"},
            {"909 Application authentication failure", "9"},
            {"910 Application authorization failure", "10"},
            {"911 Push registration failure", "11"},
            {"912 Deletion Notification", "12"},
            {"950 Server Error", "13"},
            {"951 Forbidden", "14"},
            {"953 Non-Acceptable Content", "31"},
            {"901 Insufficient Memory - Heap", "35"},
        };
        for (int i = 0; i < lines.length; i++) {
            String indexes = lines[i][1];
            int from = 0;
            for (;;) {
                int comma = indexes.indexOf(',', from);
                String index = comma < 0 ? indexes.substring(from) : indexes.substring(from, comma);
                STATUS_LINES[Integer.parseInt(index)] = lines[i][0];
                if (comma < 0) {
                    break;
                }
                from = comma + 1;
            }
        }
    }

    public static Vector pending;

    public int retriesLeft;
    public String body;
    public String key;
    public String url;

    public InstallNotification(String url, String key, int retries, String body) {
        this.url = url;
        this.key = key;
        this.retriesLeft = retries;
        this.body = body;
    }

    public static String statusText(int index) {
        if (index < 0 || index >= STATUS_LINES.length || STATUS_LINES[index] == null) {
            return "";
        }
        return STATUS_LINES[index];
    }

    // ---------------------------------------------------------------- the pending list

    // A missing or damaged file leaves the records read before the damage.
    public static void loadAll() {
        Vector list = new Vector();
        pending = list;
        String temp = AmsStorage.path(TEMP_NAME);
        if (AmsStorage.exists(temp)) {
            try {
                // A save that ended before its rename: notify.data is the old list.
                AmsStorage.delete(temp);
            } catch (IOException e) {
                // the next save replaces it
            }
        }
        String path = AmsStorage.path(FILE_NAME);
        if (!AmsStorage.exists(path)) {
            return;
        }
        DataInputStream in = null;
        try {
            in = AmsStorage.openDataInput(path);
            for (;;) {
                int first = in.read();
                if (first < 0) {
                    return;
                }
                int retries = first << 24 | in.readUnsignedByte() << 16 | in.readUnsignedByte() << 8
                        | in.readUnsignedByte();
                String key = in.readBoolean() ? in.readUTF() : null;
                String body = in.readUTF();
                String url = in.readUTF();
                list.addElement(new InstallNotification(url, key, retries, body));
            }
        } catch (IOException damage) {
            System.out.println("Status reports " + path + " damaged (" + damage + "): " + list.size() + " read");
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    public static void saveAll() {
        Vector list = list();
        String path = AmsStorage.path(FILE_NAME);
        String temp = AmsStorage.path(TEMP_NAME);
        OutputStream file = null;
        boolean renamed = false;
        try {
            file = AmsStorage.openOutput(temp);
            DataOutputStream out = new DataOutputStream(file);
            for (int i = 0; i < list.size(); i++) {
                InstallNotification n = (InstallNotification) list.elementAt(i);
                out.writeInt(n.retriesLeft);
                out.writeBoolean(n.key != null);
                if (n.key != null) {
                    out.writeUTF(n.key);
                }
                out.writeUTF(n.body);
                out.writeUTF(n.url);
            }
            // On the disk before it replaces the old list.
            out.flush();
            file.close();
            file = null;
            AmsStorage.rename(temp, path);
            renamed = true;
        } catch (IOException e) {
            System.out.println("Status reports not saved: " + e);
        } finally {
            AmsStorage.closeQuietly(file);
            if (!renamed && AmsStorage.exists(temp)) {
                try {
                    AmsStorage.delete(temp);
                } catch (IOException e) {
                    // the next load drops it
                }
            }
        }
    }

    private static Vector list() {
        Vector list = pending;
        if (list == null) {
            list = new Vector();
            pending = list;
        }
        return list;
    }

    public static InstallNotification queue(String url, String key, int retries, String body) {
        InstallNotification n = new InstallNotification(url, key, retries, body);
        list().addElement(n);
        saveAll();
        return n;
    }

    public static void unqueue(InstallNotification n) {
        list().removeElement(n);
        saveAll();
    }

    // From the last record to the first; a null key takes every record.
    public static void retryPending(String key) {
        Vector list = list();
        boolean taken = false;
        for (int i = list.size() - 1; i >= 0; i--) {
            InstallNotification n = (InstallNotification) list.elementAt(i);
            if (key != null && !key.equals(n.key)) {
                continue;
            }
            taken = true;
            if (post(n.url, n.retriesLeft, n.body, null)) {
                list.removeElementAt(i);
            } else if (--n.retriesLeft < 0) {
                list.removeElementAt(i);
            }
        }
        if (taken) {
            saveAll();
        }
    }

    // ---------------------------------------------------------------- delivery

    // True once any response came back. A report that cannot be posted is
    // queued with its retries when it has a key, else dropped.
    public static boolean post(String url, int retries, String body, String key) {
        HttpConnection connection = null;
        OutputStream out = null;
        try {
            connection = AmsUtil.openHttp(url, 3);
            connection.setRequestMethod(HttpConnection.POST);
            connection.setRequestProperty("Connection", "close");
            connection.setRequestProperty("Content-type", "text/plain");
            connection.setRequestProperty("User-Agent", AmsUtil.userAgent());
            out = connection.openOutputStream();
            out.write(body.getBytes("ISO8859_1"));
            connection.getResponseCode();
        } catch (IOException e) {
            return notDelivered(url, retries, body, key);
        } catch (IllegalArgumentException e) {
            return notDelivered(url, retries, body, key);
        } catch (ClassCastException e) {
            return notDelivered(url, retries, body, key);
        } finally {
            AmsStorage.closeQuietly(out);
            if (connection != null) {
                try {
                    connection.close();
                } catch (IOException e) {
                    // delivered all the same
                }
            }
        }
        return true;
    }

    private static boolean notDelivered(String url, int retries, String body, String key) {
        if (key != null) {
            queue(url, key, retries, body);
        }
        return false;
    }
}
