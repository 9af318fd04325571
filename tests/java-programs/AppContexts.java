import com.vylo.midp.MIDletMap;

// Application contexts: what a thread started in one sees, a context of
// another class, the printed form, and System.exit refused to an untrusted
// context while the run goes on.
public class AppContexts implements Runnable {
    public void run() {
        System.out.println("main thread's context: " + MIDletMap.current());
        MIDletMap trusted = new MIDletMap(true);
        System.out.println("fresh trusted: " + trusted);
        final MIDletMap untrusted = new MIDletMap(false);
        untrusted.midlet = "a MIDlet";
        MIDletMap.setCurrent(untrusted);
        final Object[] seen = new Object[1];
        Thread child = new Thread() {
            public void run() {
                seen[0] = MIDletMap.current();
            }
        };
        MIDletMap.setCurrent(null);  // the child keeps what its creator had when it was made
        child.start();
        try {
            child.join();
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
        System.out.println("started thread sees its creator's context: " + (seen[0] == untrusted));
        System.out.println("this thread's context again: " + MIDletMap.current());

        MIDletMap.setThreadContext("not a context");
        System.out.println("context of another class: " + MIDletMap.current());

        untrusted.setTrustFlags(MIDletMap.TRUSTED, true);
        System.out.println("trust set: " + untrusted);
        untrusted.setTrustFlags(MIDletMap.TRUSTED, false);
        System.out.println("trust cleared: " + untrusted);

        MIDletMap.setCurrent(untrusted);
        try {
            System.exit(3);
            System.out.println("exit returned");
        } catch (SecurityException e) {
            System.out.println("untrusted exit: " + e);
        }
        try {
            Runtime.getRuntime().exit(3);
            System.out.println("exit returned");
        } catch (SecurityException e) {
            System.out.println("untrusted Runtime.exit: " + e);
        }
        System.out.println("the run goes on");
        MIDletMap.setCurrent(trusted);
        System.out.println("done");
        System.exit(0);
    }
}
