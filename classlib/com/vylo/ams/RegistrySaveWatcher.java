package com.vylo.ams;

// Told of each step of writing selector.utf, so that a test can end the
// process there and check what the next start finds.
public interface RegistrySaveWatcher {
    void reached(int point);
}
