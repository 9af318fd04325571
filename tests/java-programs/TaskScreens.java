package com.vylo.ams;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletAccess;

// The task manager MIDlet's screens driven directly, as the task loop and
// the display event thread call them under the AMS lock: which screen wins
// by level, what waits and what comes next, the pictures and their key
// sequence, and the platform requests of MIDlet.platformRequest. The task
// table is set by hand: task 0 the task manager, task 1 an application.
public class TaskScreens implements Runnable {
    private static final long WAIT_MS = 10000;

    public static class App extends MIDlet {
        protected void startApp() {
        }

        protected void pauseApp() {
        }

        protected void destroyApp(boolean unconditional) {
        }
    }

    private final ByteArrayOutputStream requests = new ByteArrayOutputStream();
    private TaskManager tm;
    private MidletProxy app;

    public void run() {
        SuiteRegistry.init();
        Main.commandState = new CommandState();
        Main.commandState.allowSpawn = true;
        Display display = UiAccess.createDisplay("com.vylo.ams.TaskManager", null);
        TaskManager.tasks = new MidletProxy[5];
        tm = new TaskManager();
        MidletProxy manager = MIDletAccess.getProxy(tm);
        app = MIDletAccess.getProxy(new App());
        synchronized (TaskManager.lock) {
            TaskManager.taskManager = tm;
            TaskManager.tasks = new MidletProxy[] {manager, app, null, null, null};
            TaskManager.taskCount = 2;
            manager.setState(6);
            app.setState(6);
        }
        UiAccess.control(display, true);
        UiAccess.activate(display);
        AmsUtil.requestLog = new PrintStream(requests);
        System.out.println("- screen before any: " + screen());
        alerts();
        taskList();
        suspend();
        exitQuestion();
        pictures();
        keySequence();
        platformRequests();
        System.out.println("done");
        System.exit(0);  // the event threads never end by themselves
    }

    private String screen() {
        return TaskManager.screenType() + " \"" + TaskManager.screenTitle() + "\" level " + tm.level;
    }

    private void print(String step) {
        System.out.println(step + ": " + screen() + levelRequests());
    }

    // The levels told to the platform since the last look (request 19).
    private String levelRequests() {
        String[] lines = split(requests.toString());
        requests.reset();
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < lines.length; i++) {
            if (lines[i].startsWith("platform request 19 ")) {
                out.append(out.length() == 0 ? ", told " : " ").append(lines[i].substring(20));
            }
        }
        return out.toString();
    }

    private String otherRequests() {
        String[] lines = split(requests.toString());
        requests.reset();
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < lines.length; i++) {
            if (!lines[i].startsWith("platform request 19 ") && lines[i].length() > 0) {
                out.append(out.length() == 0 ? "" : "; ").append(lines[i]);
            }
        }
        return out.toString();
    }

    private static String[] split(String text) {
        java.util.Vector v = new java.util.Vector();
        int from = 0;
        while (from < text.length()) {
            int end = text.indexOf('\n', from);
            if (end < 0) {
                end = text.length();
            }
            v.addElement(text.substring(from, end));
            from = end + 1;
        }
        String[] out = new String[v.size()];
        v.copyInto(out);
        return out;
    }

    // ---------------------------------------------------------------- alerts

    private void alerts() {
        System.out.println("- alerts");
        Alert first = new Alert("First", "one", null, null);
        Alert second = new Alert("Second", "two", null, null);
        synchronized (TaskManager.lock) {
            tm.queueAlert(first);
            print("first queued");
            tm.queueAlert(second);
            print("second queued (waiting " + tm.alertQueue.size() + ")");
            tm.commandAction(PictureCanvas.DISMISS, first);
            print("a picture's dismissal at level 3 is ignored");
            tm.commandAction(tm.okCommand, first);
            print("first acknowledged (waiting " + tm.alertQueue.size() + ")");
            tm.commandAction(tm.okCommand, second);
            print("second acknowledged, current alert " + tm.currentAlert);
        }
    }

    // ---------------------------------------------------------------- the task list

    private void taskList() {
        System.out.println("- task list");
        synchronized (TaskManager.lock) {
            tm.showTaskList();
            List list = (List) tm.screen;
            print("shown with " + list.size() + " element \"" + list.getString(0) + "\"");
            Alert over = new Alert("Over", "the list", null, null);
            tm.queueAlert(over);
            print("an alert replaces it");
            tm.showTaskList();
            print("the list does not come back over the alert");
            tm.commandAction(tm.okCommand, over);
            print("acknowledged");
        }
    }

    // ---------------------------------------------------------------- suspend

    private void suspend() {
        System.out.println("- suspend question and notice");
        synchronized (TaskManager.lock) {
            TaskManager.requestedVmState = 3;
            tm.showSuspendQuestion();
            print("question");
            tm.switchToBackground();
            print("a switch to the background waits (run state wanted " + TaskManager.requestedVmState + ")");
            tm.commandAction(tm.cancelCommand, tm.screen);
            print("cancelled");
            tm.showSuspendQuestion();
            tm.commandAction(tm.okCommand, tm.screen);
            print("OK gives the notice");
            tm.showSuspendQuestion();
            print("no question over the notice");
            tm.commandAction(tm.okCommand, tm.screen);
            print("OK on the notice resumes");
            tm.switchToBackground();
            print("switched to the background (run state wanted " + TaskManager.requestedVmState + ")");
            tm.returnToForeground();
            print("back (run state wanted " + TaskManager.requestedVmState + ")");
        }
    }

    // ---------------------------------------------------------------- exit question

    private void exitQuestion() {
        System.out.println("- exit question");
        synchronized (TaskManager.lock) {
            app.exitCounter.count = 1;
            TaskManager.exitRequest = app;
            tm.confirmExit(app);
            print("asked, exit request " + TaskManager.exitRequest);
            tm.commandAction(tm.noCommand, tm.screen);
            print("No, exit counter " + app.exitCounter.count);
            app.exitCounter.count = 1;
            tm.confirmExit(app);
            app.setState(3);  // its destroyApp under way: Yes ends it at once
            tm.commandAction(tm.yesCommand, tm.screen);
            print("Yes, exit counter " + app.exitCounter.count);
            tm.showNext(false);
            print("the notice stays");
            tm.queueAlert(new Alert("Late", "after the exit", null, null));
            print("an alert waits behind it");
            tm.noticePending = false;
            tm.commandAction(tm.okCommand, tm.screen);
            tm.showNext(false);
            print("without the notice the alert shows");
            tm.commandAction(tm.okCommand, tm.screen);
            print("acknowledged");
        }
    }

    // ---------------------------------------------------------------- pictures

    private void pictures() {
        System.out.println("- pictures");
        CommandState state = Main.commandState;
        picture(1, "start picture");
        picture(1, "start picture again");
        for (int run = 1; run <= 4; run++) {
            picture(run <= 2 ? 4 : 8, "run picture, run " + run);
        }
        state.tckUrl = "http://h/next";
        picture(4, "with the test runner's URL");
        picture(4, "with the test runner's URL");
        state.tckUrl = null;
        picture(2, "end picture, waiting");
        synchronized (TaskManager.lock) {
            tm.setLevel(3);
            System.out.println("over an alert: " + tm.showPicture(2, false) + levelRequests());
            tm.setLevel(0);
            levelRequests();
        }
    }

    // Shows the picture of the code and waits for its dismissal: by its own
    // time for the start and run pictures, by a key for the end picture.
    private void picture(int code, String what) {
        PictureCanvas shown;
        synchronized (TaskManager.lock) {
            boolean wait = code == 2;
            if (!tm.showPicture(code, wait)) {
                System.out.println(what + ": none");
                return;
            }
            shown = (PictureCanvas) tm.screen;
            print(what + " (key sequence " + shown.keySequence + ")");
            if (wait) {
                shown.keyPressed('0');
                long end = System.currentTimeMillis() + WAIT_MS;
                while (!shown.isDismissed() && System.currentTimeMillis() < end) {
                    try {
                        TaskManager.lock.wait(WAIT_MS);
                    } catch (InterruptedException e) {
                        break;
                    }
                }
                System.out.println("  dismissed: " + shown.isDismissed() + ", level " + tm.level);
                tm.setLevel(0);
                levelRequests();
                return;
            }
        }
        synchronized (TaskManager.lock) {
            long end = System.currentTimeMillis() + WAIT_MS;
            while (tm.level == 2 && System.currentTimeMillis() < end) {
                try {
                    TaskManager.lock.wait(100);
                } catch (InterruptedException e) {
                    break;
                }
            }
            print("  gone by itself, dismissed " + shown.isDismissed());
        }
    }

    // ---------------------------------------------------------------- the hidden key sequence

    private void keySequence() {
        System.out.println("- key sequence");
        String keys = TckRunnerEnabler.keySequence();
        System.out.println("sequence of this build: " + keys);
        if (keys == null) {
            for (int i = 0; i < 2; i++) {
                boolean dismissable = i == 0;
                PictureCanvas p = new PictureCanvas(tm.display, null, 0, dismissable, null, null, null, 0x00FFFFFF);
                p.keyPressed('7');
                System.out.println("a key on a picture " + (dismissable ? "" : "not ") + "dismissable by keys: dismissed "
                        + p.isDismissed());
            }
            return;
        }
        char wrong = keys.charAt(1) == '0' ? '1' : '0';
        PictureCanvas dead = new PictureCanvas(tm.display, null, 500, true, null, null, null, 0x00FFFFFF);
        dead.setKeySequence(keys, new Runnable() {
            public void run() {
                System.out.println("  ran after a wrong digit");
            }
        });
        dead.keyPressed(keys.charAt(0));
        dead.keyPressed(wrong);
        dead.keyPressed(keys.charAt(1));
        dead.keyPressed(keys.charAt(2));
        System.out.println("a wrong second digit: position " + dead.keyPosition + ", dismissed by keys "
                + dead.isDismissed());
        PictureCanvas right = new PictureCanvas(tm.display, null, 500, true, null, null, null, 0x00FFFFFF);
        right.setKeySequence(keys, new TckRunnerEnabler());
        System.out.println("test runner enabled before: " + SuiteRegistry.tckRunnerEnabled);
        for (int i = 0; i < keys.length(); i++) {
            right.keyPressed(keys.charAt(i));
        }
        System.out.println("the whole sequence: position " + right.keyPosition + ", test runner enabled "
                + SuiteRegistry.tckRunnerEnabled);
        SuiteRegistry.init();
        System.out.println("read back from the registry: test runner enabled " + SuiteRegistry.tckRunnerEnabled);
    }

    // ---------------------------------------------------------------- platform requests

    private void platformRequests() {
        System.out.println("- platform requests");
        String[] urls = {"", null, "tel:123", "HTTP://h/a.jad", "https://h/", "datagram://h/a.jad",
                "ScreenRotate:0", "ScreenRotate:45", "no-scheme", ":x"};
        MIDlet caller = app.midlet;
        for (int i = 0; i < urls.length; i++) {
            String url = urls[i] == null ? "null" : "\"" + urls[i] + "\"";
            requests.reset();
            try {
                System.out.println(url + ": " + caller.platformRequest(urls[i]) + told());
            } catch (ConnectionNotFoundException e) {
                System.out.println(url + ": " + e + told());
            } catch (IllegalArgumentException e) {
                System.out.println(url + ": " + e + told());
            }
        }
        replacedOffer(caller);
        // Without a task manager nobody takes an install: refused at once.
        synchronized (TaskManager.lock) {
            TaskManager.taskManager = null;
        }
        try {
            System.out.println("no task manager: " + caller.platformRequest("file:////nothere.jad"));
        } catch (ConnectionNotFoundException e) {
            System.out.println("no task manager: " + e);
        }
    }

    // An install offer that waits behind the suspend question, then gives
    // way to a forwarded install before it is shown: its request returns.
    private void replacedOffer(final MIDlet caller) {
        final String[] result = new String[1];
        Thread asker = new Thread() {
            public void run() {
                try {
                    result[0] = String.valueOf(caller.platformRequest("file:////waiting.jad"));
                } catch (ConnectionNotFoundException e) {
                    result[0] = e.toString();
                }
            }
        };
        synchronized (TaskManager.lock) {
            tm.setLevel(17);
            asker.start();
            long end = System.currentTimeMillis() + WAIT_MS;
            while (tm.installLock == null && System.currentTimeMillis() < end) {
                try {
                    TaskManager.lock.wait(100);
                } catch (InterruptedException e) {
                    break;
                }
            }
            System.out.println("offer behind the suspend question: " + TaskManager.installUrl);
            TaskManager.requestInstall("http://h/forwarded.jad", null);
        }
        try {
            asker.join();
        } catch (InterruptedException e) {
            // the result says what is known
        }
        synchronized (TaskManager.lock) {
            System.out.println("replaced by " + TaskManager.installUrl + ": " + result[0]);
            TaskManager.installUrl = null;
            tm.setLevel(0);
        }
        requests.reset();
    }

    private String told() {
        String other = otherRequests();
        return other.length() == 0 ? "" : " (" + other + ")";
    }
}
