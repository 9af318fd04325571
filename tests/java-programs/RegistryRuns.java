import java.io.IOException;

import com.vylo.ams.RegistrySaveWatcher;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;

// The registry across processes, one step per run (-DRegistryRuns.step,
// driven by tests/tools/registry_runs.sh): names holding line feeds saved
// and loaded by a fresh VM, and a save killed at each of its points, after
// which the next start finds the old tree or the new one. Run without a
// step it does the line-feed round trip in one run and lists the points.
public class RegistryRuns implements Runnable {
    static native void killProcess();

    public void run() {
        String step = System.getProperty("RegistryRuns.step");
        try {
            if (step == null) {
                lfSave();
                lfLoad();
                savePoints();
            } else if (step.equals("lf-save")) {
                lfSave();
            } else if (step.equals("lf-load")) {
                lfLoad();
            } else if (step.startsWith("kill-")) {
                killAt(Integer.parseInt(step.substring(5)));
            } else if (step.equals("show")) {
                show();
            } else {
                System.out.println("no step " + step);
            }
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    // A record's end inside names and values, one crafted to close its folder.
    static void lineFeedTree(SuiteEntry root) {
        SuiteRegistry.nextRoot = 2;
        SuiteEntry f = SelectorFiles.add(root, SuiteEntry.FOLDER, "F");
        SuiteEntry s = SelectorFiles.suite(f, "a\nb", 0, 0);
        s.vendor = "v\nendfolder=";
        SelectorFiles.add(s, SuiteEntry.MIDLET, "m\nmidlet=n");
        SuiteEntry crafted = SelectorFiles.add(f, SuiteEntry.FOLDER, "x\nendfolder=");
        SelectorFiles.add(crafted, SuiteEntry.COMMAND, "inside\r\n");
        SelectorFiles.add(f, SuiteEntry.COMMAND, "after\tx");
        SelectorFiles.suite(root, "Top", 1, 1);
    }

    void lfSave() throws IOException {
        SuiteRegistry.init();
        lineFeedTree(SuiteRegistry.root);
        System.out.print("saved:\n" + SelectorFiles.dump(SuiteRegistry.root));
        SuiteRegistry.save(SuiteRegistry.root);
    }

    void lfLoad() {
        boolean whole = SuiteRegistry.init();
        System.out.print("loaded, read whole " + whole + ":\n" + SelectorFiles.dump(SuiteRegistry.root));
    }

    void savePoints() throws IOException {
        final StringBuffer points = new StringBuffer();
        SuiteRegistry.saveWatcher = new RegistrySaveWatcher() {
            public void reached(int point) {
                points.append(' ').append(point).append(NativeFile.exists("/appdb/selector.wrt") ? "w" : "");
            }
        };
        SuiteRegistry.save(SuiteRegistry.root);
        SuiteRegistry.saveWatcher = null;
        System.out.println("save points (w: selector.wrt there):" + points);
    }

    static void oldTree(SuiteEntry root) {
        SuiteRegistry.nextRoot = 1;
        SelectorFiles.suite(root, "Old", 0, 1);
    }

    static void newTree(SuiteEntry root) {
        oldTree(root);
        root.firstChild.name = "Renamed";
        SuiteEntry folder = SelectorFiles.add(root, SuiteEntry.FOLDER, "New");
        SelectorFiles.suite(folder, "Added", 1, 2);
        SuiteRegistry.nextRoot = 2;
    }

    void killAt(final int point) throws IOException {
        SuiteRegistry.init();
        oldTree(SuiteRegistry.root);
        SuiteRegistry.save(SuiteRegistry.root);
        SuiteRegistry.root = SuiteRegistry.newRoot();
        newTree(SuiteRegistry.root);
        SuiteRegistry.saveWatcher = new RegistrySaveWatcher() {
            public void reached(int at) {
                if (at == point) {
                    killProcess();
                }
            }
        };
        SuiteRegistry.save(SuiteRegistry.root);
        System.out.println("not killed at " + point);
    }

    static String treeOf(boolean isNew) {
        SuiteEntry root = SuiteRegistry.newRoot();
        if (isNew) {
            newTree(root);
        } else {
            oldTree(root);
        }
        return SelectorFiles.dump(root);
    }

    void show() {
        boolean whole = SuiteRegistry.init();
        String loaded = SelectorFiles.dump(SuiteRegistry.root);
        String which = loaded.equals(treeOf(false)) ? "the old tree" : loaded.equals(treeOf(true)) ? "the new tree"
                : "neither tree:\n" + loaded;
        System.out.println("next start: " + which + ", read whole " + whole + ", selector.wrt left "
                + NativeFile.exists("/appdb/selector.wrt"));
    }
}
