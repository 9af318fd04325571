import java.io.ByteArrayOutputStream;
import java.io.IOException;

import com.vylo.ams.InstallListener;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.zip.DeflaterOutputStream;
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// The archive repacker over archives made here member by member: which
// members go in stored, which are copied as they are, the names it writes,
// the bare end record of an archive whose members were all taken, a
// listener that stops it, and a member that does not inflate to its CRC.
public class RepackCases implements Runnable {
    // One member: name in the central directory, name in the local header,
    // method, uncompressed size, the bytes stored for it, its CRC.
    static final class Member {
        String central;
        String local;
        int method;
        int size;
        byte[] data;
        int crc;

        Member(String central, String local, int method, int size, byte[] data, int crc) {
            this.central = central;
            this.local = local;
            this.method = method;
            this.size = size;
            this.data = data;
            this.crc = crc;
        }
    }

    public void run() {
        try {
            byte[] noise = noise(1000, 1);
            byte[] text = new byte[4000];
            for (int i = 0; i < text.length; i++) {
                text[i] = (byte) ('a' + i % 7);
            }
            Member[] members = {
                // Deflating saves less than 5 %: goes in stored.
                deflated("noise.bin", noise),
                // Saves far more: copied as it is.
                deflated("text.txt", text),
                // 1000 bytes in 900 saves 11 %: copied as it is (never inflated).
                new Member("ratio11.bin", "ratio11.bin", 8, 1000, noise(900, 2), 0),
                // A megabyte or more stays deflated whatever it saves.
                new Member("huge.bin", "huge.bin", 8, 1048576, noise(1048500, 3), 0),
                // A compressed size of 0 has no ratio: copied as it is.
                new Member("zero.bin", "zero.bin", 8, 10, new byte[0], 0),
                // The local header names it otherwise: the central name counts.
                stored("central-name.txt", "local.txt", "stored member".getBytes()),
                stored("Taken.class", "Taken.class", "class".getBytes()),
            };
            byte[] zip = zip(members);
            repack("repacked", zip, -1);
            repack("all members taken", zip(new Member[] {stored("A.class", "A.class", "x".getBytes())}), -1);
            repack("listener stops at 50 %", zip, 50);
            Member damaged = deflated("damaged.bin", noise);
            damaged.crc ^= 1;
            repack("stored member with a wrong CRC", zip(new Member[] {damaged}), -1);
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
            t.printStackTrace();
        }
    }

    // The compiler's part played here: every class member counts as taken.
    static void repack(String label, byte[] zip, final int stopAt) throws IOException {
        ZipArchive source = new ZipArchive();
        source.openOrFail(new FastByteArrayInputStream(zip));
        ZipArchiveEntry[] entries = source.entries;
        for (int i = 0; i < entries.length; i++) {
            entries[i].processed = entries[i].name.endsWith(".class");
        }
        final StringBuffer progress = new StringBuffer();
        InstallListener listener = new InstallListener() {
            public void storeStarted() {
            }

            public void confirmSuiteInfo(Object p) {
            }

            public void reconfirmSuiteInfo(Object p) {
            }

            public void confirmAuthenticity(Object r) {
            }

            public boolean keepRecordStores() {
                return true;
            }

            public void showNotice(String t, int k) {
            }

            public Object chooseFolder() {
                return null;
            }

            public void installCancelled() {
            }

            public void dismissPrompt() {
            }

            public boolean downloadProgress(int percent) {
                progress.append(' ').append(percent);
                return stopAt < 0 || percent < stopAt;
            }

            public boolean compileStatus(int id, boolean s) {
                return true;
            }
        };
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        boolean whole = ZipArchive.repack(source, out, 5, listener);
        byte[] bytes = out.toByteArray();
        System.out.println(label + ": " + (whole ? "whole" : "stopped") + ", " + bytes.length + " bytes, progress"
                + progress);
        if (!whole) {
            return;
        }
        ZipArchive copy = new ZipArchive();
        copy.openOrFail(new FastByteArrayInputStream(bytes));
        ZipArchiveEntry[] got = copy.entries;
        for (int i = 0; i < got.length; i++) {
            ZipArchiveEntry e = got[i];
            String content;
            if (e.compressedSize == 0 || e.size >= 1048576 || e.name.equals("ratio11.bin")) {
                content = "copied";
            } else {
                int[] range = new int[2];
                copy.readEntry(e, range, true);
                content = "reads " + range[1] + " bytes, CRC ok";
            }
            System.out.println("  " + e.name + " method " + e.method + " size " + e.size + " compressed "
                    + e.compressedSize + " at " + e.localHeaderOffset + ", " + content);
        }
    }

    static byte[] noise(int n, int seed) {
        byte[] b = new byte[n];
        int x = seed * 7919 + 1;
        for (int i = 0; i < n; i++) {
            x = x * 1103515245 + 12345;
            b[i] = (byte) (x >>> 16);
        }
        return b;
    }

    static Member deflated(String name, byte[] data) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        DeflaterOutputStream d = new DeflaterOutputStream(out);
        d.write(data, 0, data.length);
        d.close();
        return new Member(name, name, 8, data.length, out.toByteArray(), ZipArchive.crc32(data, 0, data.length));
    }

    static Member stored(String central, String local, byte[] data) {
        return new Member(central, local, 0, data.length, data, ZipArchive.crc32(data, 0, data.length));
    }

    static byte[] zip(Member[] members) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream central = new ByteArrayOutputStream();
        for (int i = 0; i < members.length; i++) {
            Member m = members[i];
            int offset = out.size();
            header(out, m, m.local.getBytes("UTF-8"), -1);
            out.write(m.data, 0, m.data.length);
            header(central, m, m.central.getBytes("UTF-8"), offset);
        }
        int directory = out.size();
        byte[] c = central.toByteArray();
        out.write(c, 0, c.length);
        le(out, 0x06054b50, 4);
        le(out, 0, 4);
        le(out, members.length, 2);
        le(out, members.length, 2);
        le(out, c.length, 4);
        le(out, directory, 4);
        le(out, 0, 2);
        return out.toByteArray();
    }

    static void header(ByteArrayOutputStream out, Member m, byte[] name, int offset) {
        le(out, offset < 0 ? 0x04034b50 : 0x02014b50, 4);
        if (offset >= 0) {
            le(out, 20, 2);
        }
        le(out, 20, 2);
        le(out, 0, 2);
        le(out, m.method, 2);
        le(out, 0, 4);
        le(out, m.crc, 4);
        le(out, m.data.length, 4);
        le(out, m.size, 4);
        le(out, name.length, 2);
        le(out, 0, 2);
        if (offset >= 0) {
            le(out, 0, 2);
            le(out, 0, 2);
            le(out, 0, 2);
            le(out, 0, 4);
            le(out, offset, 4);
        }
        out.write(name, 0, name.length);
    }

    static void le(ByteArrayOutputStream out, int value, int bytes) {
        for (int i = 0; i < bytes; i++) {
            out.write(value >>> (8 * i));
        }
    }
}
