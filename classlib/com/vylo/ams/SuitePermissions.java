package com.vylo.ams;

import com.vylo.midp.MIDletMap;
import com.vylo.security.PermissionSet;
import com.vylo.util.I18nText;
import com.vylo.vm.NativeEventDispatcher;

// The permission check of the running suite: its permission set decides,
// and where the set says "ask" the user answers through the task manager.
public final class SuitePermissions {
    // The synchronous request that asks a VM run hosting the task manager.
    static final int QUERY_REQUEST = 117;

    private SuitePermissions() {
    }

    public static void check(String name) {
        check(name, "");
    }

    // Returns when the operation may go on; SecurityException otherwise.
    public static void check(String name, String detail) {
        Suite suite = TaskManager.currentSuite;
        if (suite == null) {
            // Threads of a finished run go on after it: only system code passes.
            if (!callerHas(MIDletMap.TRUSTED)) {
                throw new SecurityException("Operation not permitted");
            }
            return;
        }
        if (TaskManager.isManagerRunning()) {
            // The manager's domain is its own code's: a thread left over from
            // an application's run keeps that run's context and gets nothing.
            if (!callerHas(MIDletMap.TRUSTED | MIDletMap.MANAGER)) {
                throw new SecurityException("Operation not permitted");
            }
            return;
        }
        int state = suite.getPermissionSet().getState(name);
        if (PermissionSet.decide(state) == 1) {
            return;
        }
        askUser(suite, state, name, detail);
    }

    // A thread without a context is the kernel's or the system's own.
    private static boolean callerHas(int flags) {
        MIDletMap context = MIDletMap.current();
        return context == null || (context.trustFlags() & flags) != 0;
    }

    // One prompt at a time: a second asker waits on the class lock, and is
    // asked again even when the first answer has been stored meanwhile.
    static void askUser(Suite suite, int state, String name, String detail) {
        synchronized (TaskManager.class) {
            PermissionPrompt prompt;
            int group;
            if (TaskManager.taskManager != null && TaskManager.isAmsStopping()) {
                throw new SecurityException();
            }
            synchronized (TaskManager.lock) {
                // No run in progress, or no task manager to show the question.
                if (TaskManager.requestedVmState == 0 && TaskManager.currentVmState == 0
                        || TaskManager.isAmsStopping() || TaskManager.taskManager == null) {
                    throw new SecurityException("Operation not permitted when vm not ready");
                }
                PermissionSet set = suite.getPermissionSet();
                String suiteName = I18nText.text(152);
                String signer = "";
                if (suite instanceof InstalledSuite) {
                    SuiteEntry entry = ((InstalledSuite) suite).entry;
                    suiteName = entry.name;
                    signer = entry.signingInfo == null ? "" : entry.signingInfo;
                }
                String question = set.promptText(name, suiteName, detail, signer);
                group = PermissionSet.groupIndexOf(name);
                prompt = AmsUtil.newPermissionPrompt(state, question, set, group);
                TaskManager.pendingPrompt = prompt;
                TaskManager.taskManager.showPermissionPrompt(prompt);
                TaskManager.foregroundChanged();
            }
            // The display thread runs the prompt's commands meanwhile.
            int answer = prompt.waitForAnswer();
            suite.setPermissionMode(group, answer);
            PermissionSet.decide(answer);  // the no answers throw
        }
    }

    // 1 allowed, -1 the user would be asked, 0 denied or unknown.
    public static int query(Suite suite, String name) {
        try {
            return PermissionSet.decide(suite.getPermissionSet().getState(name)) == 1 ? 1 : -1;
        } catch (SecurityException e) {
            return 0;
        }
    }

    // A VM run without the task manager has no suite to ask about here:
    // the request goes to whoever serves it, and nobody answers 0.
    public static int checkForMIDlet(String name) {
        if (TaskManager.taskManager == null) {
            return NativeEventDispatcher.getInstance().callRequest(AmsChannel.CHANNEL, QUERY_REQUEST, name, 0);
        }
        Suite suite = TaskManager.currentSuite;
        return suite == null ? 0 : query(suite, name);
    }
}
