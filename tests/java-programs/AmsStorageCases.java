import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.InstallFileEntry;
import com.vylo.ams.InstallListener;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;

// The AMS storage's paths and file operations over a base directory with
// suite files s3_ (a plain file, a directory, a symbolic link to a
// directory outside it), s30_ and leftovers of s2_ and s5_; storage names
// handed out after a registry without "nextroot"; names users may give.
public class AmsStorageCases implements Runnable {
    static native void setHostProperty(String key, String value);

    public void run() {
        try {
            paths();
            files();
            removal();
            storageNames();
            userNames();
            baseStays();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void show(String label, Object value) {
        System.out.println(label + ": " + value);
    }

    static String failure(IOException e) {
        return "IOException " + (e.getMessage() == null ? "without message" : e.getMessage());
    }

    static String sorted(Vector v) {
        String[] a = new String[v.size()];
        v.copyInto(a);
        for (int i = 1; i < a.length; i++) {
            for (int j = i; j > 0 && a[j - 1].compareTo(a[j]) > 0; j--) {
                String t = a[j];
                a[j] = a[j - 1];
                a[j - 1] = t;
            }
        }
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < a.length; i++) {
            out.append(i == 0 ? "" : " ").append(a[i]);
        }
        return out.toString();
    }

    void paths() {
        System.out.println("-- paths");
        show("path", AmsStorage.path("selector.utf"));
        setHostProperty("File.basedir", "/elsewhere/");
        show("baseDirectory after a change", AmsStorage.baseDirectory());
        show("path after a change", AmsStorage.path("x"));
        setHostProperty("File.basedir", "/appdb/");
        SuiteEntry suite = new SuiteEntry();
        suite.storageName = "s7_";
        show("suitePrefix", AmsStorage.suitePrefix(suite));
        show("suitePrefix of the root", AmsStorage.suitePrefix(new SuiteEntry()));
        show("locationPath", AmsStorage.locationPath(new Object(), "foo.jar"));
        show("pendingInstallDir", AmsStorage.pendingInstallDir());
        String[] samples = {"/a/b/game.jad", "/a.b/c", "plain", "/x/"};
        for (int i = 0; i < samples.length; i++) {
            String p = samples[i];
            show(p, "parent [" + AmsStorage.parentOf(p) + "] name [" + AmsStorage.fileNameOf(p) + "] stem ["
                    + AmsStorage.stripExtension(p) + "] extension [" + AmsStorage.extensionOf(p) + "]");
        }
        show("entry", new InstallFileEntry("/cards/SD/Game.JAD"));
        show("entry", new InstallFileEntry("/cards/SD/archive"));
        show("uniqueName free", AmsStorage.uniqueName("/appdb/new.jad"));
        show("uniqueName, (1) taken too", AmsStorage.uniqueName("/appdb/game.jad"));
        show("uniqueName without a dot", AmsStorage.uniqueName("/appdb/noext"));
    }

    void files() throws IOException {
        System.out.println("-- files");
        show("exists file, directory, missing", AmsStorage.exists("/appdb/plain.txt") + " "
                + AmsStorage.exists("/appdb/s3_dir") + " " + AmsStorage.exists("/appdb/none"));
        show("list s3_", sorted(AmsStorage.list("/appdb/s3_")));
        try {
            AmsStorage.list("/missing/s");
        } catch (IOException e) {
            show("list of a missing directory", failure(e));
        }
        try {
            AmsStorage.openInput("/appdb/none");
        } catch (IOException e) {
            show("openInput missing", failure(e));
        }
        try {
            AmsStorage.openOutput("/appdb/a:b");
        } catch (IOException e) {
            show("openOutput illegal", failure(e));
        }
        show("openRelative missing", AmsStorage.openRelative("none"));
        InputStream relative = AmsStorage.openRelative("plain.txt");
        show("openRelative plain.txt", relative.read() == 'h' ? "reads" : "wrong");
        relative.close();
        try {
            AmsStorage.delete("/appdb/s3_dir");
        } catch (IOException e) {
            show("delete of a full directory", failure(e));
        }

        AmsStorage.rename("/appdb/plain.txt", "/appdb/plain.txt");
        show("rename to itself keeps it", new Integer(NativeFile.fileSize("/appdb/plain.txt")));
        OutputStream out = AmsStorage.openOutput("/appdb/new.txt");
        out.write(new byte[] {1, 2, 3});
        out.close();
        AmsStorage.rename("/appdb/new.txt", "/appdb/plain.txt");
        show("rename over a file", NativeFile.fileSize("/appdb/plain.txt") + " bytes, source gone "
                + !AmsStorage.exists("/appdb/new.txt"));
        try {
            AmsStorage.rename("/appdb/none", "/appdb/plain.txt");
        } catch (IOException e) {
            show("rename of a missing file", failure(e) + ", target kept " + AmsStorage.exists("/appdb/plain.txt"));
        }
        out = AmsStorage.openOutput("/appdb/plain.txt");
        out.write(new byte[] {9});
        out.close();
        show("openOutput replaces", NativeFile.fileSize("/appdb/plain.txt") + " byte");

        out = AmsStorage.openOutput("/appdb/big.bin");
        byte[] block = new byte[1000];
        for (int i = 0; i < block.length; i++) {
            block[i] = (byte) i;
        }
        for (int i = 0; i < 3; i++) {
            out.write(block);
        }
        out.close();
        final StringBuffer progress = new StringBuffer();
        AmsStorage.copyFile("/appdb/big.bin", "/appdb/copy.bin", new InstallListener() {
            public void storeStarted() {
            }

            public void confirmSuiteInfo(Object properties) {
            }

            public void reconfirmSuiteInfo(Object properties) {
            }

            public void confirmAuthenticity(Object request) {
            }

            public boolean keepRecordStores() {
                return false;
            }

            public void showNotice(String text, int kind) {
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
                return true;
            }

            public boolean compileStatus(int textId, boolean starting) {
                return true;
            }
        });
        show("copyFile progress", progress.toString().trim());
        show("copy equal", String.valueOf(SelectorFiles.same(SelectorFiles.fileBytes("/appdb/big.bin"),
                SelectorFiles.fileBytes("/appdb/copy.bin"))));
        try {
            AmsStorage.copyFile("/appdb/none", "/appdb/copy2.bin", null);
        } catch (IOException e) {
            show("copyFile of a missing file", failure(e) + ", target made " + AmsStorage.exists("/appdb/copy2.bin"));
        }
        ByteArrayOutputStream sink = new ByteArrayOutputStream();
        InputStream in = AmsStorage.openInput("/appdb/big.bin");
        AmsStorage.copyStream(in, sink);
        in.close();
        show("copyStream", sink.size() + " bytes");
        AmsStorage.closeQuietly((InputStream) null);
        AmsStorage.closeQuietly((OutputStream) null);
        int free = AmsStorage.freeSpace();
        show("freeSpace is the quota less the files", String.valueOf(free > 0 && free <= 16 * 1024 * 1024));
        AmsStorage.delete("/appdb/big.bin");
        AmsStorage.delete("/appdb/copy.bin");
    }

    void removal() throws IOException {
        System.out.println("-- removal");
        SuiteEntry s3 = new SuiteEntry();
        s3.storageName = "s3_";
        show("suiteSize s3_ (files, the link's own size aside)", String.valueOf(AmsStorage.suiteSize(s3) >= 5));
        AmsStorage.removeAll("/appdb/s3_", true);
        show("files only", sorted(NativeFile.listEntries("/appdb/s3", false)));
        String[] refused = {"", "../x", "s3", "s_", "3_", "s3_/"};
        for (int i = 0; i < refused.length; i++) {
            try {
                AmsStorage.removeSuiteFiles(refused[i]);
                show("removeSuiteFiles " + refused[i], "done");
            } catch (IOException e) {
                show("removeSuiteFiles [" + refused[i] + "]", failure(e));
            }
        }
        AmsStorage.removeSuiteFiles("s3_");
        show("after removing s3_", sorted(NativeFile.listEntries("/appdb/s3", false)));
        show("link target kept", sorted(NativeFile.listEntries("/target/", false)));
    }

    void storageNames() throws IOException {
        System.out.println("-- storage names");
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new DataOutputStream(bytes).writeUTF("suite=Zero, vendor=V, root=s0_, num=0\nsuite=One, vendor=V, root=s1_, num=0\n");
        OutputStream out = AmsStorage.openOutput("/appdb/selector.utf");
        out.write(bytes.toByteArray());
        out.close();
        show("read whole", String.valueOf(SuiteRegistry.init()));
        show("nextRoot without a nextroot line", new Integer(SuiteRegistry.nextRoot));
        show("new names", SuiteRegistry.newStorageName() + " " + SuiteRegistry.newStorageName() + " "
                + SuiteRegistry.newStorageName() + " " + SuiteRegistry.newStorageName());
        show("nextRoot after", new Integer(SuiteRegistry.nextRoot));
        String[] names = {"s0_", "s123456789_", "s1234567890_", "s_", "S1_", "s1", "s1a_", " s1_", "s-1_"};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            line.append(' ').append(names[i]).append(SuiteRegistry.isStorageName(names[i]) ? " yes" : " no");
        }
        show("storage names", line.toString().trim());
        try {
            SuiteRegistry.storageNumber("s");
        } catch (NumberFormatException e) {
            show("storageNumber of s", "NumberFormatException");
        }
    }

    void userNames() {
        System.out.println("-- names users give");
        String[] names = {"Chess", "x\nendfolder=", "tab\there", "  ", "", null, "caf\u00e9, \\ ok", "cr\r"};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            line.append(i == 0 ? "" : ", ").append(SelectorFiles.show(names[i])).append(
                    SuiteRegistry.isAcceptableName(names[i]) ? " yes" : " no");
        }
        show("acceptable", line.toString());
    }

    // Emptied, the base directory stays: nothing may remove it, the runtime
    // included, so the quota query keeps its answer.
    void baseStays() throws IOException {
        System.out.println("-- the base directory stays");
        AmsStorage.removeAll("/appdb/", false);
        try {
            NativeFile.delete("/appdb");
            show("delete of the base directory", "done");
        } catch (SecurityException e) {
            show("delete of the base directory", "SecurityException");
        }
        show("tempJarFree positive", new Boolean(AmsStorage.tempJarFree(null) > 0));
        show("freeSpace positive", new Boolean(AmsStorage.freeSpace() > 0));
    }
}
