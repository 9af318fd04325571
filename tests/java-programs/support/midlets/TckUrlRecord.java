package midlets;

import com.vylo.ams.CommandState;
import com.vylo.ams.Main;

// The program of tck_runner.sh's case for the image without the test
// runner. Its first VM run ends with a restart record that carries the
// harness URL (property TckUrlRecord.url) and a domain, and asks for the
// manager; the restarted run restores the record as Main does and launches
// the manager: the class "com.vylo.ams.Main.manager" names, not the runner.
public class TckUrlRecord implements Runnable {
    public void run() {
        if (Runs.next("/TckUrlRecord.run") > 0) {
            CommandState state = new CommandState();
            state.command = 12;
            state.manage = true;
            Main.restoreCommandState(state);
            Main.commandState = state;
            System.out.println("restored: tckUrl " + state.tckUrl + ", domain " + state.domain);
            state.nextCommand = 1;
            Main.launchManager();
            Main.finish();
            return;
        }
        CommandState state = new CommandState();
        state.tckUrl = System.getProperty("TckUrlRecord.url");
        state.domain = "manufacturer";
        state.nextCommand = 12;
        Main.commandState = state;
        Main.finish();
    }
}
