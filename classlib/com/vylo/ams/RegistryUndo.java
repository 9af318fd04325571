package com.vylo.ams;

import java.util.Vector;

// The links a manager change took out of the registry tree since the last
// save that reached the disk, to put back when the next save fails: the
// tree in memory then matches the file again.
final class RegistryUndo {
    // Per entry taken out: the entry, its parent and the sibling before it.
    private final Vector removed = new Vector(4);
    private int savesBefore = SuiteRegistry.savesDone;

    // Records where e is before someone else unlinks it.
    void willUnlink(SuiteEntry e) {
        removed.addElement(new SuiteEntry[] {e, e.parent, e.previous});
    }

    // Unlinks e, recorded.
    void unlinked(SuiteEntry e) {
        willUnlink(e);
        SuiteRegistry.unlink(e);
    }

    // Puts back what was taken out since the last save that reached the
    // disk, last first, each where it was.
    void undo() {
        if (SuiteRegistry.savesDone != savesBefore) {
            forgetSaved();
        }
        for (int i = removed.size() - 1; i >= 0; i--) {
            SuiteEntry[] link = (SuiteEntry[]) removed.elementAt(i);
            if (!isChild(link[1], link[0])) {
                if (isChild(link[0].parent, link[0])) {
                    // moved elsewhere
                    SuiteRegistry.unlink(link[0]);
                }
                SuiteRegistry.insertAfter(link[0], link[1], isChild(link[1], link[2]) ? link[2] : null);
            }
        }
        removed.removeAllElements();
    }

    // The file now holds everything recorded so far.
    void saved() {
        forgetSaved();
    }

    private void forgetSaved() {
        removed.removeAllElements();
        savesBefore = SuiteRegistry.savesDone;
    }

    private static boolean isChild(SuiteEntry parent, SuiteEntry e) {
        if (parent == null || e == null) {
            return false;
        }
        for (SuiteEntry c = parent.firstChild; c != null; c = c.next) {
            if (c == e) {
                return true;
            }
        }
        return false;
    }
}
