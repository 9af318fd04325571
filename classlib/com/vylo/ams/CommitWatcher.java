package com.vylo.ams;

import java.io.IOException;

// Told of each point of an installation's commit, so that a test can fail
// the commit there, or end the process and check what the next start finds.
public interface CommitWatcher {
    void reached(int point) throws IOException;
}
