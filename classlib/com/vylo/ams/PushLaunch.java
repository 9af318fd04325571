package com.vylo.ams;

import com.vylo.security.PermissionSet;
import com.vylo.util.I18nText;

// A due push entry: left to the MIDlet's instance when one is starting or
// running, launched at once when the owning suite may be started by push,
// after the user's yes when it must ask, reported back otherwise.
final class PushLaunch {
    private PushLaunch() {
    }

    static void due(int entry) {
        String className = PushRegistryImpl.pushField(entry, 2);
        String storageName = PushRegistryImpl.pushField(entry, 3);
        SuiteEntry suite = SuiteRegistry.find(storageName);
        SuiteEntry midlet = PushRegistryImpl.midletEntry(suite, className);
        if (midlet == null) {
            PushRegistryImpl.pushLaunchDone(entry, true);  // its suite or MIDlet went meanwhile
            return;
        }
        if (takenByInstance(entry, storageName, className)) {
            return;
        }
        PermissionSet set = permissionSet(suite);
        int state = set.getState(PushRegistryImpl.PUSH_PERMISSION);
        int verdict;
        try {
            verdict = PermissionSet.decide(state);
        } catch (SecurityException e) {
            PushRegistryImpl.pushLaunchDone(entry, false);
            return;
        }
        synchronized (TaskManager.lock) {
            TaskManager manager = TaskManager.taskManager;
            if (verdict == 1) {
                PushRegistryImpl.launch(entry);
                return;
            }
            if (manager == null) {
                PushRegistryImpl.pushLaunchDone(entry, false);  // nobody to ask
                return;
            }
            MidletProxy ended = endedByLaunch();
            String name = EntryLabels.shown(midlet.name);
            String text = ended == null ? I18nText.textArg(142, name)
                    : I18nText.textArgs(641, new String[] {name, EntryLabels.shown(ended.name())});
            PermissionPrompt prompt = AmsUtil.newPermissionPrompt(state, text, set,
                    PermissionSet.APP_AUTO_INVOCATION);
            if ("true".equals(System.getProperty("com.vylo.ams.printScreens"))) {
                System.out.println("screen push question: " + text);  // scripts see what was asked
            }
            prompt.pushEvent = new Integer(entry);
            prompt.registryEntry = suite;
            manager.queuePushPrompt(prompt);
            TaskManager.foregroundChanged();
        }
    }

    // The MIDlet is starting or running in this run: its own connection
    // takes the input, so there is nothing to ask and nothing to start.
    private static boolean takenByInstance(int entry, String storageName, String className) {
        synchronized (TaskManager.lock) {
            Suite running = TaskManager.currentSuite;
            if (!(running instanceof InstalledSuite) || !storageName.equals(running.storageName)
                    || TaskTable.liveTask(className) == null) {
                return false;
            }
            PushRegistryImpl.pushMarkLaunched(entry);
            return true;
        }
    }

    // The application a launch would end: the one in front, else any of the
    // running suite's; null while the manager or nothing runs.
    private static MidletProxy endedByLaunch() {
        MidletProxy current = TaskManager.currentApplication();
        if (current != null || !TaskManager.isAmsRunning() || TaskManager.isManagerRunning()) {
            return current;
        }
        return TaskTable.firstLiveTask();
    }

    // The running suite's own set carries its session answers.
    private static PermissionSet permissionSet(SuiteEntry suite) {
        Suite running = TaskManager.currentSuite;
        if (running instanceof InstalledSuite && suite.storageName.equals(running.storageName)) {
            return running.getPermissionSet();
        }
        return new PermissionSet(suite.domain, suite.permissions, suite.groupPermissions);
    }

    // The user's answer: the yes modes launch, and yes for this session
    // carries into the run it starts. True when launched.
    static boolean answered(PermissionPrompt prompt, int mode) {
        int entry = ((Integer) prompt.pushEvent).intValue();
        prompt.permissionSet().setGroupMode(PermissionSet.APP_AUTO_INVOCATION, mode,
                (SuiteEntry) prompt.registryEntry);
        if (mode < PermissionSet.MODE_YES_ONCE || mode > PermissionSet.MODE_YES_ALWAYS) {
            PushRegistryImpl.pushLaunchDone(entry, false);
            return false;
        }
        if (!PushRegistryImpl.launch(entry)) {
            return false;
        }
        if (mode == PermissionSet.MODE_YES_SESSION && Main.commandState != null) {
            Main.commandState.nextSessionPushGrant = true;
        }
        return true;
    }
}
