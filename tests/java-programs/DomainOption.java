import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;

import com.vylo.ams.BuildSettings;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;

// "-domain" exists only where the build has the test runner: there it sets
// the domain, which the restart record carries and Main.domainOverride
// hands out; elsewhere the option and its argument are refused, a domain
// in a restored record is dropped and the suite keeps its own. The record
// has the same layout in both builds.
public class DomainOption implements Runnable {
    public void run() {
        try {
            System.out.println("test runner built: " + BuildSettings.testRunner());
            String[][] lines = {
                {"-domain", "manufacturer", "-install", "http://x.example/a.jad"},
                {"-install", "http://x.example/a.jad", "-domain"},
            };
            for (int i = 0; i < lines.length; i++) {
                CommandState state = new CommandState();
                Main.commandState = state;
                state.parseCommandLine(lines[i]);
                System.out.println("  " + CommandLines.dump(state));
                System.out.println("  domain of an unsigned suite: " + Main.domainOverride("untrusted"));
            }
            CommandState saved = new CommandState();
            saved.domain = "manufacturer";
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            saved.save(bytes);
            CommandState restored = new CommandState();
            restored.load(new ByteArrayInputStream(bytes.toByteArray()));
            Main.commandState = restored;
            System.out.println("record of " + bytes.size() + " bytes restores domain " + restored.domain);
            System.out.println("  domain of an unsigned suite: " + Main.domainOverride("untrusted"));
            restored.domain = "manufacturer";
            System.out.println("domain set by code, of an unsigned suite: " + Main.domainOverride("untrusted"));
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }
}
