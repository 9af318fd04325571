import java.io.IOException;

import com.vylo.ams.InstallLocations;

// Reading inst_loc.utf: tokens at "\n" and ",", "\r" and 0x1A dropped, keys
// and values trimmed; the first bad token ends the reading, keeping the
// entries before it. Writing: the lines read back as the same entries, and a
// name or URL with "," or a line break is refused before it is stored.
public class InstallLocationTexts implements Runnable {
    static final String[] TEXTS = {
        "",
        "name=Home, url=http://h/a\nname=Two, url=http://h/b\n",
        "name = Home ,url= http://h/a",
        "name=A, url=http://h/a,b\nname=B, url=http://h/c\n",
        "name=A\r, url=http://h/a\u001A\r\n",
        "\n \n\t\nname=A, url=http://h/a\n\n",
        "url=http://h/a",
        "name=A, name=B",
        "NAME=A, url=http://h/a",
        "name=A,  , url=http://h/a",
        "name=A, url=http://h/q?a=b",
        "name=Pending",
        "name=, url=",
    };

    static final String[] FIELDS = {"Home", "http://h/a", "a,b", "two\nlines", "cr\r", "Caf\u00e9 \u0000"};

    public void run() {
        for (int i = 0; i < TEXTS.length; i++) {
            InstallLocations l = new InstallLocations();
            String ending = "";
            try {
                l.read(TEXTS[i]);
            } catch (IOException e) {
                ending = " / " + e.getMessage();
            }
            System.out.println(quote(TEXTS[i]) + " ->" + entries(l) + quote(ending));
        }
        InstallLocations l = new InstallLocations();
        for (int i = 0; i < 7; i++) {
            l.add("N" + i + " \u00e9\u20ac", "http://h/" + i);
        }
        l.remove(6);
        l.remove(0);
        InstallLocations back = new InstallLocations();
        try {
            back.read(l.text());
        } catch (IOException e) {
            System.out.println("read back: " + e.getMessage());
        }
        System.out.println("written and read back:" + entries(back));
        printFileBytes();
        for (int i = 0; i < FIELDS.length; i++) {
            System.out.println(quote(FIELDS[i]) + (InstallLocations.storable(FIELDS[i]) ? " stored" : " refused"));
        }
    }

    // The same entries written by the host JVM's writeUTF must give these
    // bytes (tests/tools/HostLocationBytes.java); past 65535 bytes the
    // list is refused.
    static void printFileBytes() {
        InstallLocations l = new InstallLocations();
        l.add("Caf\u00e9 \u0000", "http://h/\u20ac");
        l.add("Two", "http://h/b");
        try {
            byte[] bytes = l.bytes();
            StringBuffer hex = new StringBuffer("file bytes:");
            for (int i = 0; i < bytes.length; i++) {
                hex.append(' ').append(Integer.toHexString((bytes[i] & 0xFF) | 0x100).substring(1));
            }
            System.out.println(hex.toString());
        } catch (IOException e) {
            System.out.println("file bytes: " + e);
        }
        StringBuffer url = new StringBuffer("http://h/");
        while (url.length() < 1000) {
            url.append('u');
        }
        InstallLocations big = new InstallLocations();
        while (big.text().length() <= 65535) {
            big.add("Big", url.toString());
        }
        try {
            big.bytes();
            System.out.println("a list past 64 KB: written");
        } catch (IOException e) {
            System.out.println("a list past 64 KB: " + e.getClass().getName());
        }
    }

    static String entries(InstallLocations l) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < l.size(); i++) {
            b.append(" [").append(quote(l.nameAt(i))).append('|').append(quote(l.urlAt(i))).append(']');
        }
        return b.toString();
    }

    static String quote(String s) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\n') {
                b.append("\\n");
            } else if (c == '\r') {
                b.append("\\r");
            } else if (c == '\t') {
                b.append("\\t");
            } else if (c < 0x20 || c > 0x7e) {
                String hex = Integer.toHexString(c);
                b.append("\\u").append("0000".substring(hex.length())).append(hex);
            } else {
                b.append(c);
            }
        }
        return b.toString();
    }
}
