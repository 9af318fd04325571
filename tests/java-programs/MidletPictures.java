import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.AmsUtil;
import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.ams.RunnerProbe;
import com.vylo.ams.SuiteRegistry;

import midlets.Recorded;
import midlets.Runs;

// The task manager's pictures over a series of VM runs, the command state
// kept across the restarts as the restart record keeps it: the start
// picture once per command state, the run pictures every second run, none
// in the test runner's mode; and the start picture's key sequence, which in
// a build with the test runner turns the runner on for good unless a wrong
// digit came first. Each picture shown prints what it is as it appears; a
// picture without an image paints the text that stands for it.
public class MidletPictures implements Runnable {
    private static final String STATE = "/MidletPictures.state";

    private static final String[] RUNS = {
        "command 0, a fresh command state",
        "command 0, the same command state after a restart",
        "command 13, a fresh command state",
        "command 13 after a restart",
        "command 13 after another restart",
        "the test runner's mode",
        "keys on the start picture, a wrong digit first",
        "keys on the start picture",
        "the registry after a restart",
    };

    static int run;

    public void run() {
        SuiteRegistry.init();
        run = Runs.next("/MidletPictures.run");
        CommandState state = loadState();
        if (run >= RUNS.length) {
            System.out.println("all runs done");
            System.exit(0);
            return;
        }
        System.out.println("-- " + RUNS[run]);
        if (run == 0 || run == 2 || run >= 5) {
            state = new CommandState();  // fresh: a new command line
        }
        if (run >= 2 && run <= 5) {
            state.command = 13;
        }
        if (run == 5) {
            state.tckUrl = "none";
        }
        state.nextCommand = state.command;  // the next run repeats the command
        Main.commandState = state;
        if (run == RUNS.length - 1) {
            System.out.println("test runner enabled " + SuiteRegistry.tckRunnerEnabled);
            support.TestDisplay.start();  // a display, as a suite run has, for the canvas's size
            System.out.println("a picture without an image, painted: " + RunnerProbe.paintedPicture("picture"));
        } else {
            AmsUtil.requestLog = new Pictures();
            try {
                RunnerProbe.runClass("midlets.AfterPicture");
            } catch (Throwable t) {
                System.out.println("run failed: " + t);
            }
            Recorded.awaitCallsReturned();
            AmsUtil.requestLog = null;
            System.out.println("run ended");
        }
        saveState(state);
        System.exit(1);
    }

    private static CommandState loadState() {
        CommandState state = new CommandState();
        try {
            if (AmsStorage.exists(STATE)) {
                InputStream in = AmsStorage.openInput(STATE);
                state.load(in);
                in.close();
            }
        } catch (IOException e) {
            System.out.println("the saved command state: " + e);
        }
        return state;
    }

    private static void saveState(CommandState state) {
        try {
            OutputStream out = AmsStorage.openOutput(STATE);
            state.save(out);
            out.close();
        } catch (IOException e) {
            System.out.println("the saved command state: " + e);
        }
    }

    // Told of every level the task manager takes: level 2 is a picture.
    // The run's first picture is its start picture.
    private static final class Pictures extends PrintStream {
        private boolean first = true;

        Pictures() {
            super(System.out);
        }

        public void println(String s) {
            if (!s.equals("platform request 19 2")) {
                return;
            }
            synchronized (Pictures.class) {  // also held while a key is typed on another thread
                System.out.println("picture: " + RunnerProbe.picture());
                if (first && (run == 6 || run == 7)) {
                    RunnerProbe.typeKeys(run == 6, Pictures.class);
                }
                first = false;
            }
        }
    }
}
