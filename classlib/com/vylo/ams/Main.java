package com.vylo.ams;

import com.vylo.midp.MIDletMap;

// The application manager's entry, run by the main thread once the class
// initialisers ran. This first manager starts the class named by the
// property "com.vylo.ams.Main.manager" as a Runnable. A manager that cannot
// be started ends the run with -1: codes 1, 2 and 5 would restart the VM.
// With "com.vylo.ams.Main.suite" naming a JAR, that suite is compiled into
// memory first and the manager may be one of its classes. With
// "com.vylo.ams.Main.compileTo" naming a file as well, the suite is only
// compiled into that saved code image and the run ends; with
// "com.vylo.ams.Main.image" naming one, the suite is installed from it.
public final class Main {
    // The command of this run; the manager, the installer and the task
    // manager read and change it.
    public static CommandState commandState;

    // The manager's own application context: a MIDlet made in it gets a
    // context of its own.
    public static MIDletMap rootContext;

    private Main() {
    }

    // The command state's domain in place of a suite's own, where the build
    // has the test runner that sets it.
    public static String domainOverride(String domain) {
        CommandState state = commandState;
        if (state == null || state.domain == null || !BuildSettings.testRunner()) {
            return domain;
        }
        return state.domain;
    }

    public static void main(String[] args) {
        rootContext = new MIDletMap(true);
        MIDletMap.setCurrent(rootContext);
        String name = System.getProperty("com.vylo.ams.Main.manager");
        if (name == null) {
            System.err.println("com.vylo.ams.Main: no manager class named by com.vylo.ams.Main.manager");
            System.exit(-1);
            return;
        }
        String suite = System.getProperty("com.vylo.ams.Main.suite");
        String compileTo = System.getProperty("com.vylo.ams.Main.compileTo");
        if (suite != null && compileTo != null) {
            System.exit(SuiteLoader.compileToFile(suite, compileTo) ? 0 : -1);
            return;
        }
        if (suite != null && !SuiteLoader.compile(suite, System.getProperty("com.vylo.ams.Main.image"))) {
            System.exit(-1);
            return;
        }
        Object manager;
        try {
            manager = Class.forName(name).newInstance();
        } catch (Exception e) {
            System.err.println("com.vylo.ams.Main: cannot start " + name + ": " + e);
            System.exit(-1);
            return;
        }
        ((Runnable) manager).run();
    }
}
