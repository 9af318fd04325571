import java.io.IOException;
import java.io.OutputStream;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;

// Damaged registry files: each load gives its error on one line, keeps the
// entries read before the damage (a suite being read goes with it) and
// leaves the damaged file as selector.bad, which no save overwrites. Then
// the two leftovers of an interrupted save: selector.wrt alone, and beside
// selector.utf.
public class SelectorDamage implements Runnable {
    static final String UTF = "/appdb/selector.utf";
    static final String WRT = "/appdb/selector.wrt";
    static final String BAD = "/appdb/selector.bad";
    static final String[] CASES = {"no-num", "num-mismatch", "root-empty", "root-outside", "root-twice", "bad-number",
                                   "no-equals", "truncated", "bad-utf8"};

    public void run() {
        try {
            NativeFile.mkdir("/appdb");
            for (int i = 0; i < CASES.length; i++) {
                damaged(CASES[i]);
            }
            badIsNeverOverwritten();
            notKept();
            wrtAlone();
            wrtBesideUtf();
            wrtAloneCutShort();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    void damaged(String name) throws IOException {
        System.out.println("-- " + name);
        String fixture = "/fixtures/" + name + ".utf";
        SelectorFiles.putFile(fixture, UTF);
        boolean whole = SuiteRegistry.init();
        System.out.print(SelectorFiles.dump(SuiteRegistry.root));
        System.out.println("read whole: " + whole + ", partial: " + SuiteRegistry.isPartial()
                + ", selector.bad is the file: "
                + SelectorFiles.same(SelectorFiles.fileBytes(fixture), SelectorFiles.fileBytes(BAD)));
        AmsStorage.delete(BAD);
    }

    void badIsNeverOverwritten() throws IOException {
        System.out.println("-- selector.bad kept");
        SelectorFiles.putFile("/fixtures/no-num.utf", UTF);
        SuiteRegistry.init();
        SuiteRegistry.save(SuiteRegistry.root);
        System.out.println("after a save, selector.bad still the damaged file: " + SelectorFiles.same(
                SelectorFiles.fileBytes("/fixtures/no-num.utf"), SelectorFiles.fileBytes(BAD)));
        boolean whole = SuiteRegistry.init();
        System.out.println("the saved part reads whole: " + whole);
        SelectorFiles.putFile("/fixtures/root-empty.utf", UTF);
        SuiteRegistry.init();
        System.out.println("second damaged file: " + SelectorFiles.same(
                SelectorFiles.fileBytes("/fixtures/root-empty.utf"), SelectorFiles.fileBytes("/appdb/selector(1).bad"))
                + ", first still: " + SelectorFiles.same(
                SelectorFiles.fileBytes("/fixtures/no-num.utf"), SelectorFiles.fileBytes(BAD)));
        AmsStorage.delete(BAD);
        AmsStorage.delete("/appdb/selector(1).bad");
    }

    // selector.bad cannot be written (a directory has its name): the
    // damaged file is the only copy, so no save may replace it.
    void notKept() throws IOException {
        System.out.println("-- damaged file not kept");
        NativeFile.mkdir(BAD);
        SelectorFiles.putFile("/fixtures/no-num.utf", UTF);
        SuiteRegistry.init();
        try {
            SuiteRegistry.save(SuiteRegistry.root);
            System.out.println("saved");
        } catch (IOException e) {
            System.out.println("save refused: " + e.getMessage());
        }
        System.out.println("selector.utf unchanged: " + SelectorFiles.same(
                SelectorFiles.fileBytes("/fixtures/no-num.utf"), SelectorFiles.fileBytes(UTF)));
        AmsStorage.delete(BAD);
        SuiteRegistry.init();
        SuiteRegistry.save(SuiteRegistry.root);
        System.out.println("kept on the next start, then saved: " + SelectorFiles.same(
                SelectorFiles.fileBytes("/fixtures/no-num.utf"), SelectorFiles.fileBytes(BAD)));
        AmsStorage.delete(BAD);
    }

    void wrtAlone() throws IOException {
        System.out.println("-- selector.wrt alone");
        AmsStorage.delete(UTF);
        SelectorFiles.putFile("/fixtures/good.utf", WRT);
        boolean whole = SuiteRegistry.init();
        System.out.print(SelectorFiles.dump(SuiteRegistry.root));
        System.out.println("read whole: " + whole + ", renamed: " + (NativeFile.exists(UTF) && !NativeFile.exists(WRT)));
    }

    void wrtBesideUtf() throws IOException {
        System.out.println("-- selector.wrt beside selector.utf");
        SelectorFiles.putFile("/fixtures/no-num.utf", WRT);
        boolean whole = SuiteRegistry.init();
        System.out.print(SelectorFiles.dump(SuiteRegistry.root));
        System.out.println("read whole: " + whole + ", selector.wrt deleted unread: " + !NativeFile.exists(WRT)
                + ", selector.bad: " + NativeFile.exists(BAD));
    }

    void wrtAloneCutShort() throws IOException {
        System.out.println("-- selector.wrt alone, cut short");
        AmsStorage.delete(UTF);
        byte[] whole = SelectorFiles.fileBytes("/fixtures/good.utf");
        OutputStream out = AmsStorage.openOutput(WRT);
        out.write(whole, 0, whole.length / 2);
        out.close();
        boolean read = SuiteRegistry.init();
        System.out.print(SelectorFiles.dump(SuiteRegistry.root));
        System.out.println("read whole: " + read + ", selector.wrt dropped: " + !NativeFile.exists(WRT)
                + ", selector.utf: " + NativeFile.exists(UTF) + ", next storage name "
                + SuiteRegistry.newStorageName());
    }
}
