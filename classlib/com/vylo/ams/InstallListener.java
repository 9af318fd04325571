package com.vylo.ams;

// The installer's questions and notices to whoever runs an installation
// (the install job's screens, the preinstaller). The suite compiler reports
// its progress through downloadProgress and stops defining classes when the
// answer is false.
public abstract class InstallListener {
    // The commit of the suite begins.
    public abstract void storeStarted();

    // Shows the suite's attributes; the answer is the request's cancelled flag.
    public abstract void confirmSuiteInfo(Object properties);

    public abstract void reconfirmSuiteInfo(Object properties);

    // Shows the domain and the signer of the request.
    public abstract void confirmAuthenticity(Object request);

    // True keeps the old suite's record stores on an update.
    public abstract boolean keepRecordStores();

    public abstract void showNotice(String text, int kind);

    // The folder for the suite; null cancels the installation.
    public abstract Object chooseFolder();

    public abstract void installCancelled();

    public abstract void dismissPrompt();

    // Percent done (0-100, -1 indefinite); false asks to stop.
    public abstract boolean downloadProgress(int percent);

    public abstract boolean compileStatus(int textId, boolean starting);
}
