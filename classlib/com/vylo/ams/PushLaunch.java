package com.vylo.ams;

import com.vylo.security.PermissionSet;
import com.vylo.util.I18nText;

// A due push entry: launched at once when the owning suite may be started
// by push, after the user's yes when it must ask, reported back otherwise.
final class PushLaunch {
    private PushLaunch() {
    }

    static void due(int entry) {
        String className = PushRegistryImpl.pushField(entry, 2);
        String storageName = PushRegistryImpl.pushField(entry, 3);
        SuiteEntry suite = SuiteRegistry.find(storageName);
        if (PushRegistryImpl.midletEntry(suite, className) == null) {
            PushRegistryImpl.pushLaunchDone(entry, true);  // its suite or MIDlet went meanwhile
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
            MidletProxy current = TaskManager.currentApplication();
            String text = current == null ? I18nText.textArg(142, className)
                    : I18nText.textArgs(641, new String[] {className, current.name()});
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
