// Methods that use a class missing at run time: the program loads and runs;
// each use throws NoClassDefFoundError, naming the class, when reached, and
// the program goes on.
public class AbsentClass implements Runnable {
    public void run() {
        System.out.println("running without Absent");
        tryIt(0);
        tryIt(1);
        tryIt(2);
        tryIt(3);
        tryIt(4);
        try {
            Class.forName("Absent");
        } catch (ClassNotFoundException e) {
            System.out.println("forName: " + e.getClass().getName());
        }
        System.out.println("done");
    }

    private static void tryIt(int which) {
        try {
            System.out.println(use(which));
        } catch (NoClassDefFoundError e) {
            System.out.println(which + ": " + e);
        }
        System.out.println(which + ": still running");
    }

    private static String use(int which) {
        switch (which) {
            case 0: return greet();
            case 1: return made();
            case 2: return counted();
            case 3: return guarded(which);
            default: return kept(which);
        }
    }

    private static String greet() {
        return Absent.greet();
    }

    private static String made() {
        Object o = new Absent();
        return "made " + (o != null);
    }

    private static String counted() {
        Absent.count++;
        return "counted";
    }

    // The absent class is only reached on a branch never taken.
    private static String guarded(int which) {
        if (which > 100) {
            return new Absent().name();
        }
        return "guarded " + which;
    }

    // A local of the absent type lives across a loop (a stack-map frame names it).
    private static String kept(int which) {
        Absent a = null;
        for (int i = 0; i < which; i++) {
            if (i > 100) {
                a = new Absent();
            }
        }
        return "kept " + (a == null);
    }
}
