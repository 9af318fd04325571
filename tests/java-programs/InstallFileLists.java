import java.util.Vector;

import com.vylo.ams.InstallFileEntry;
import com.vylo.ams.StorageCardScan;

// The installer's list of files from the storage-card scan's text: a
// descriptor and an archive of the same name in one folder, one after the
// other in either order and in any case, give the descriptor alone.
public class InstallFileLists implements Runnable {
    static final String[] CASES = {
        "",
        ";;",
        "/SD/game.jad;/SD/game.jar;",
        "/SD/game.jar;/SD/game.jad;",
        "/SD/TOOL.JAR;",
        "/SD/Game.JAR;/SD/Game.JAD;",
        "/SD/Game.JAD;/SD/Game.jar;",
        "/SD/a/x.jar;/SD/b/x.jad;",
        "/SD/x.jar;/SD/y.jar;/SD/x.jad;",
        "/SD/x.jar;/SD/X.jad;",
        "/Other/other.jar;/SD/games/game.jad;/SD/games/game.jar;/SD/TOOL.JAR;",
    };

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            Vector entries = StorageCardScan.entriesOf(CASES[i]);
            StringBuffer line = new StringBuffer("\"").append(CASES[i]).append("\" ->");
            if (entries == null) {
                line.append(" null");
            }
            for (int n = 0; entries != null && n < entries.size(); n++) {
                InstallFileEntry e = (InstallFileEntry) entries.elementAt(n);
                line.append(' ').append(e.displayName).append(e.isJad ? " (jad " : " (jar ").append(e.path).append(')');
            }
            System.out.println(line.toString());
        }
    }
}
