package com.vylo.ams;

import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.UTFDataFormatException;

// The named download pages of "inst_loc.utf": one writeUTF string of lines
// "name=<name>, url=<url>\n". Reading splits at "\n" and ","; the first
// malformed token ends it, keeping what was read before.
public final class InstallLocations {
    public static final String FILE_NAME = "inst_loc.utf";

    // {name, url} pairs; grown by 4 slots when full.
    String[][] entries = new String[5][];
    int count;
    // A name read from the file and waiting for its URL.
    private String pendingName;
    private final StringBuffer token = new StringBuffer(128);

    public int size() {
        return count;
    }

    public String nameAt(int i) {
        return entries[i][0];
    }

    public String urlAt(int i) {
        return entries[i][1];
    }

    public void add(String name, String url) {
        if (count == entries.length) {
            String[][] grown = new String[count + 4][];
            System.arraycopy(entries, 0, grown, 0, count);
            entries = grown;
        }
        entries[count++] = new String[] {name, url};
    }

    public void replace(int i, String name, String url) {
        entries[i] = new String[] {name, url};
    }

    public void remove(int i) {
        System.arraycopy(entries, i + 1, entries, i, count - i - 1);
        entries[--count] = null;
    }

    // A "," or a line break would cut the entry when read back and end the
    // reading there, losing every later entry.
    public static boolean storable(String text) {
        return text.indexOf(',') < 0 && text.indexOf('\n') < 0 && text.indexOf('\r') < 0;
    }

    // ---------------------------------------------------------------- reading

    // Adds the entries of the file's text. The IOException names the token
    // that ended the reading; the entries before it stay.
    public void read(String text) throws IOException {
        pendingName = null;
        token.setLength(0);
        int length = text.length();
        for (int i = 0; i <= length; i++) {
            char c = i == length ? '\n' : text.charAt(i);
            if (c == '\n' || c == ',') {
                takeToken(token.toString());
                token.setLength(0);
            } else if (c != '\r' && c != 0x1A) {
                token.append(c);
            }
        }
    }

    private void takeToken(String t) throws IOException {
        if (pendingName == null && t.trim().length() == 0) {
            return;
        }
        int equals = t.indexOf('=');
        if (equals < 0) {
            throw new IOException("no '=': " + t);
        }
        String key = t.substring(0, equals).trim();
        String value = t.substring(equals + 1).trim();
        if (pendingName == null && key.equals("name")) {
            pendingName = value;
        } else if (pendingName != null && key.equals("url")) {
            add(pendingName, value);
            pendingName = null;
        } else {
            throw new IOException("illegal tag: " + t);
        }
    }

    // Reads the file; a missing file gives no entries.
    public void load() throws IOException {
        String path = AmsStorage.path(FILE_NAME);
        if (!AmsStorage.exists(path)) {
            return;
        }
        DataInputStream in = AmsStorage.openDataInput(path);
        try {
            read(in.readUTF());
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    // ---------------------------------------------------------------- saving

    public String text() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < count; i++) {
            b.append("name=").append(entries[i][0]).append(", url=").append(entries[i][1]).append('\n');
        }
        return b.toString();
    }

    // The file's bytes: refused with UTFDataFormatException past 65535.
    public byte[] bytes() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new DataOutputStream(bytes).writeUTF(text());
        return bytes.toByteArray();
    }

    // Writes a temporary file and renames it over the old one, so a kill or
    // a full disk during the write leaves the old list in place.
    public void save() throws IOException {
        byte[] data = bytes();
        String path = AmsStorage.path(FILE_NAME);
        String temporary = path + ".new";
        OutputStream out = AmsStorage.openOutput(temporary);
        try {
            out.write(data);
            pauseForKillTest();
            out.close();
            out = null;
        } finally {
            if (out != null) {
                AmsStorage.closeQuietly(out);
                quietDelete(temporary);
            }
        }
        try {
            AmsStorage.rename(temporary, path);
        } catch (IOException e) {
            quietDelete(temporary);
            throw e;
        }
    }

    // Lets a test kill the process while the temporary file is open.
    private static void pauseForKillTest() {
        String pause = System.getProperty("vylo.test.location-save-pause");
        if (pause != null) {
            System.out.println("saving locations");
            try {
                Thread.sleep(Integer.parseInt(pause));
            } catch (Exception e) {
                // only a test sets the pause
            }
        }
    }

    private static void quietDelete(String path) {
        try {
            AmsStorage.delete(path);
        } catch (IOException e) {
            // the old file is what counts
        }
    }

    static boolean tooLong(IOException e) {
        return e instanceof UTFDataFormatException;
    }
}
