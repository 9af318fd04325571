import java.io.IOException;
import java.io.InputStream;

import com.vylo.io.BinaryInputStream;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.io.NativeFile;
import com.vylo.vm.ResourceFinder;
import com.vylo.vm.SuiteResourceFinder;
import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// Archives the host's jar (deflated) and zip -0 (stored, with a comment)
// made at build time from the files under /members, read through a file's
// stream: every member against its file, lookups by name, the suite's
// resources, and an archive closed. With -DJarArchives.dump=1 it lists
// every entry in directory order instead, for the host JVM's ZipFile to
// compare.
public class JarArchives implements Runnable {
    static final String[] ARCHIVES = {"app.jar", "app-stored.zip", "by-jar.jar"};

    public void run() {
        try {
            if (System.getProperty("JarArchives.dump") != null) {
                for (int i = 0; i < ARCHIVES.length; i++) {
                    dump(ARCHIVES[i]);
                }
                return;
            }
            ZipArchive jar = open("app.jar");
            ZipArchive stored = open("app-stored.zip");
            members("app.jar", jar);
            members("app-stored.zip", stored);
            ranges(jar, stored);
            lookups(jar, stored);
            resources(jar);
            threads("/app-stored.zip");
            threads("/app.jar");
            closing(jar);
            stored.close();
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
    }

    static ZipArchive open(String name) throws IOException {
        ZipArchive archive = new ZipArchive();
        archive.open(NativeFile.open("/" + name, 1).getInputStream());
        return archive;
    }

    static byte[] fileBytes(String path) throws IOException {
        NativeFile file = NativeFile.open(path, 1);
        BinaryInputStream in = file.getInputStream();
        byte[] bytes = new byte[in.length()];
        int n = 0;
        while (n < bytes.length) {
            n += in.read(bytes, n, bytes.length - n);
        }
        file.close();
        return bytes;
    }

    static boolean same(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static byte[] readAll(InputStream in) throws IOException {
        byte[] bytes = new byte[in.available()];
        int n = 0;
        while (n < bytes.length) {
            n += in.read(bytes, n, bytes.length - n);
        }
        if (in.read() != -1) {
            throw new IOException("more than available");
        }
        return bytes;
    }

    // Every member, read whole with its CRC checked and through a stream,
    // must be the file it was made from; the manifests are checked apart.
    static void members(String title, ZipArchive archive) throws IOException {
        ZipArchiveEntry[] entries = archive.readDirectory();
        int directories = 0, stored = 0, deflated = 0, matching = 0;
        String[] names = new String[entries.length];
        for (int i = 0; i < entries.length; i++) {
            ZipArchiveEntry e = entries[i];
            names[i] = e.name;
            if (e.name.endsWith("/")) {
                directories++;
                continue;
            }
            if (e.method == 0) {
                stored++;
            } else if (e.method == 8) {
                deflated++;
            }
            byte[] whole = JarLookup.readEntryBytes(archive, e.name, false);
            byte[] streamed = readAll(archive.getInputStream(e));
            if (e.name.toLowerCase().equals("meta-inf/manifest.mf")) {
                String text = new String(whole);
                System.out.println(title + " " + e.name + ": " + whole.length + " bytes, names the suite "
                        + (text.indexOf("MIDlet-Name: Board Game\r\n") >= 0
                                || text.indexOf("MIDlet-Name: Board Game\n") >= 0)
                        + ", streamed alike " + same(whole, streamed));
                continue;
            }
            byte[] file = fileBytes("/members/" + e.name);
            if (same(whole, file) && same(streamed, file) && whole.length == e.size) {
                matching++;
            } else {
                System.out.println(title + " " + e.name + " differs from its file");
            }
        }
        sort(names);
        StringBuffer list = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            list.append(i == 0 ? "" : " ").append(names[i]);
        }
        System.out.println(title + ": " + entries.length + " entries: " + directories + " folders, " + stored
                + " members stored, " + deflated + " deflated, " + matching + " members equal to their files");
        System.out.println("  " + list);
    }

    // Directory order depends on the tool and the file system.
    static void sort(String[] names) {
        for (int i = 1; i < names.length; i++) {
            String s = names[i];
            int j = i;
            for (; j > 0 && names[j - 1].compareTo(s) > 0; j--) {
                names[j] = names[j - 1];
            }
            names[j] = s;
        }
    }

    // A stored member read whole comes at [0, compressedSize] in an array
    // of its own length; a deflated one at [0, size].
    static void ranges(ZipArchive jar, ZipArchive stored) throws IOException {
        ZipArchive[] archives = {stored, jar};
        for (int i = 0; i < archives.length; i++) {
            ZipArchiveEntry e = JarLookup.findEntry(archives[i], "text/lines.txt", false);
            int[] range = {-1, -1};
            byte[] bytes = archives[i].readEntry(e, range, true);
            System.out.println("readEntry method " + e.method + ": range [" + range[0] + ", " + range[1]
                    + "], array " + bytes.length + ", compressed " + (e.compressedSize == e.size ? "same size" : "smaller"));
        }
    }

    static void lookups(ZipArchive jar, ZipArchive stored) throws IOException {
        String[] names = {"META-INF/MANIFEST.MF", "meta-inf/manifest.mf", "b.txt", "B.TXT", "names/gr\u00fc\u00dfe.txt",
            "NAMES/GR\u00fc\u00dfE.TXT", "com/example/game/", "com/example/game", "/b.txt", "missing.txt", ""};
        ZipArchive[] archives = {jar, stored};
        for (int n = 0; n < names.length; n++) {
            StringBuffer line = new StringBuffer("findEntry \"" + names[n] + "\":");
            for (int a = 0; a < archives.length; a++) {
                for (int c = 0; c < 2; c++) {
                    ZipArchiveEntry e = JarLookup.findEntry(archives[a], names[n], c == 1);
                    line.append(c == 0 ? (a == 0 ? " jar " : ", zip ") : " / ");
                    line.append(e == null ? "null" : e.name);
                }
            }
            System.out.println(line);
        }
        System.out.println("getEntryStream of a missing member: " + JarLookup.getEntryStream(jar, "nothing", true));
        System.out.println("readEntryBytes of a missing member: " + JarLookup.readEntryBytes(jar, "nothing", true));
    }

    // What Class.getResourceAsStream (through the installed finder) and the
    // finder itself give; the suite's classes are not resources.
    static void resources(ZipArchive jar) throws IOException {
        SuiteResourceFinder finder = new SuiteResourceFinder(jar);
        ResourceFinder.install(finder);
        try {
            String[] names = {"b.txt", "/b.txt", "a/../b.txt", "a//./readme.txt", "/com/example/game/res/level1.txt",
                "com/example/game/res/../../util/words.txt", "x/Y.class", "/x/Y.class", "x/Y.CLASS", "B.txt",
                "../b.txt", "/", "com/example/game/", "icon.png"};
            for (int i = 0; i < names.length; i++) {
                System.out.println("resource \"" + names[i] + "\": class " + describe(JarArchives.class.getResourceAsStream(names[i]))
                        + ", finder " + describe(finder.getResourceAsStream(names[i])));
            }
            System.out.println("String.class res/hello.txt: " + describe(String.class.getResourceAsStream("res/hello.txt")));
            System.out.println("finder null: " + finder.getResourceAsStream(null));
            try {
                Class.forName("com.example.game.Main");
            } catch (ClassNotFoundException e) {
                System.out.println("forName with the suite's finder: " + e);
            }
            try {
                finder.findClass("java.lang.String", true);
            } catch (ClassNotFoundException e) {
                System.out.println("findClass: " + e);
            }
        } finally {
            ResourceFinder.install(null);
        }
    }

    static String describe(InputStream in) throws IOException {
        if (in == null) {
            return "null";
        }
        byte[] bytes = readAll(in);
        int end = 0;
        while (end < bytes.length && end < 24 && bytes[end] >= ' ') {
            end++;
        }
        return bytes.length + " bytes \"" + new String(bytes, 0, end) + "\"";
    }

    // Closed, the archive has no stream and no members, and the file's
    // stream is closed with it; attached again, it reads the directory anew.
    static void closing(ZipArchive jar) throws IOException {
        ZipArchiveEntry b = JarLookup.findEntry(jar, "b.txt", false);
        BinaryInputStream stream = jar.stream;
        jar.close();
        System.out.println("closed: stream " + jar.stream + ", entries " + jar.entries + ", findEntry "
                + JarLookup.findEntry(jar, "b.txt", false) + ", getInputStream " + jar.getInputStream(b)
                + ", readEntry " + jar.readEntry(b, new int[2], true));
        try {
            stream.read();
            System.out.println("the file's stream still reads");
        } catch (IOException e) {
            System.out.println("the file's stream is closed");
        }
        jar.open(NativeFile.open("/app.jar", 1).getInputStream());
        BinaryInputStream first = jar.stream;
        ZipArchiveEntry[] before = jar.entries;
        jar.setFile(first);
        System.out.println("attached again to its own stream: directory read anew " + (jar.entries != before)
                + ", " + jar.entries.length + " entries, stream " + (isClosed(first) ? "closed" : "open"));
        jar.setFile(NativeFile.open("/app-stored.zip", 1).getInputStream());
        System.out.println("attached to app-stored.zip: " + jar.entries.length + " entries, b.txt method "
                + JarLookup.findEntry(jar, "b.txt", false).method + ", new directory " + (jar.entries != before)
                + ", " + (isClosed(first) ? "app.jar's stream closed" : "app.jar's stream open"));
        jar.close();
    }

    static boolean isClosed(InputStream in) {
        try {
            in.read();
            return false;
        } catch (IOException e) {
            return true;
        }
    }

    // Threads reading members of one archive at once, over a stream that
    // lets another thread run after every seek and read: each member read
    // takes the stream for itself, so every member comes out whole.
    static void threads(String file) throws IOException, InterruptedException {
        ZipArchive archive = new ZipArchive();
        archive.open(new FastByteArrayInputStream(fileBytes(file)) {
            public void seek(int offset) {
                super.seek(offset);
                Thread.yield();
            }

            public int read(byte[] b, int offset, int count) {
                Thread.yield();
                return super.read(b, offset, count);
            }
        });
        final String[] names = {"data/far.bin", "text/lines.txt", "data/walk.bin", "icon.png"};
        final ZipArchive shared = archive;
        final int[] good = new int[1];
        Thread[] threads = new Thread[names.length];
        for (int t = 0; t < threads.length; t++) {
            final String name = names[t];
            threads[t] = new Thread() {
                public void run() {
                    for (int i = 0; i < 10; i++) {
                        try {
                            byte[] whole = JarLookup.readEntryBytes(shared, name, false);
                            byte[] streamed = readAll(JarLookup.getEntryStream(shared, name, false));
                            if (same(whole, streamed)) {
                                synchronized (good) {
                                    good[0]++;
                                }
                            }
                        } catch (IOException e) {
                            System.out.println(name + ": " + e);
                        }
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < threads.length; t++) {
            threads[t].join();
        }
        System.out.println("4 threads, 10 reads each: " + good[0] + " whole and equal");
    }

    static void dump(String name) throws IOException {
        ZipArchive archive = open(name);
        ZipArchiveEntry[] entries = archive.readDirectory();
        System.out.println("archive " + name + " " + entries.length);
        for (int i = 0; i < entries.length; i++) {
            ZipArchiveEntry e = entries[i];
            byte[] bytes = readAll(archive.getInputStream(e));
            System.out.println(e.name + " method " + e.method + " size " + e.size + " compressed " + e.compressedSize
                    + " crc " + Integer.toHexString(e.crc) + " read " + bytes.length + " "
                    + Integer.toHexString(ZipArchive.crc32(bytes, 0, bytes.length)));
        }
        archive.close();
    }
}
