import com.vylo.ams.InstallException;
import com.vylo.ams.InstallJob;

// The install job's two rules that need no screen: the archive's file name
// shown under the gauge, and a failed compile reported as short of storage
// when the free space is below twice the archive.
public class InstallJobTables implements Runnable {
    static final String[] URLS = {
        "http://h/x/app.jar", "http://h/x/app.jar?x=1", "http://h/x/=a.jar",
        "app.jar", "http://h/x/", "file:///c/d/e.JAR",
    };

    // reason, archive size, free bytes
    static final int[][] STORAGE = {
        {61, 300000, 599999}, {61, 300000, 600000}, {61, 300000, 0}, {61, 0, 0}, {61, -1, 0}, {36, 300000, 0},
        {61, 1, 1},
    };

    public void run() {
        try {
            for (int i = 0; i < URLS.length; i++) {
                System.out.println(URLS[i] + " -> \"" + InstallJob.jarFileName(URLS[i]) + "\"");
            }
            for (int i = 0; i < STORAGE.length; i++) {
                int[] c = STORAGE[i];
                InstallException e = InstallJob.shortOfStorage(new InstallException(c[0]), c[1], c[2]);
                System.out.println("reason " + c[0] + ", archive " + c[1] + ", free " + c[2] + " -> reason " + e.reason
                        + ", detail " + e.detail);
            }
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }
}
