import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

import com.vylo.ams.InstallRequest;
import com.vylo.ams.Installer;
import com.vylo.ams.MemoryMeasurement;

import support.NoNetwork;

// An installation that first measures the heap its compile needs: the
// lines of the measurement (numbers shown as #, as they depend on the
// heap), and the suite installed afterwards all the same.
public class MemoryMeasure implements Runnable {
    public void run() {
        NoNetwork.use();
        try {
            Installer.startUp();
            ByteArrayOutputStream lines = new ByteArrayOutputStream();
            MemoryMeasurement.console = new PrintStream(lines);
            InstallRequest r = new InstallRequest("file://" + System.getProperty("MemoryMeasure.hostFiles") + "one.jad",
                    true, 0);
            r.measureMemory = true;
            boolean done = Installer.getInstance().install(r);
            Installer.getInstance().cleanup(r);
            MemoryMeasurement.console = System.out;
            String text = new String(lines.toByteArray());
            int trials = 0;
            int from = 0;
            while (from < text.length()) {
                int nl = text.indexOf('\n', from);
                String line = text.substring(from, nl);
                from = nl + 1;
                if (line.startsWith("Trying")) {
                    trials++;
                } else if (line.startsWith("Precompilation") || line.startsWith("  ")) {
                    continue;
                } else {
                    System.out.println(numbersHidden(line));
                }
            }
            System.out.println("trials made: " + (trials > 0));
            System.out.println("installed " + done);
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
    }

    static String numbersHidden(String line) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < line.length(); i++) {
            char c = line.charAt(i);
            boolean digit = c >= '0' && c <= '9' || c == '-' && i + 1 < line.length() && line.charAt(i + 1) >= '0'
                    && line.charAt(i + 1) <= '9';
            if (!digit) {
                b.append(c);
            } else if (b.length() == 0 || b.charAt(b.length() - 1) != '#') {
                b.append('#');
            }
        }
        return b.toString();
    }
}
