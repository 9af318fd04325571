package midlets;

// The host's side for the runner's test programs: the run level, set as
// the main window sets it when deactivated (1) or activated (3) and as an
// exit request does (0), and an install URL forwarded as a later start of
// the program forwards its "-ginstall" (true when this runtime took it).
public final class Host {
    private Host() {
    }

    public static native void setRunLevel(int level);

    public static native boolean forwardInstall(String url);

    // Whether the form window's deferred update (after a throttled flush)
    // waits for its time.
    public static native boolean formUpdatePending();
}
