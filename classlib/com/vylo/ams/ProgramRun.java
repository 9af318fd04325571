package com.vylo.ams;

import com.vylo.midp.MIDletMap;
import com.vylo.vm.VM;

// The way in of test programs and tools: the Runnable named by the property
// "com.vylo.ams.Main.program" runs in the manager's context in place of any
// command. A program that cannot be started ends the run with -1: codes 1,
// 2 and 5 would restart the VM. With "com.vylo.ams.Main.suite" naming a JAR,
// that suite is compiled into memory first and the program may be one of
// its classes. With "com.vylo.ams.Main.compileTo" naming a file as well, the
// suite is only compiled into that saved code image and the run ends; with
// "com.vylo.ams.Main.image" naming one, the suite is installed from it.
final class ProgramRun {
    static final String PROPERTY = "com.vylo.ams.Main.program";

    private ProgramRun() {
    }

    // The program, ready to run on the caller's thread (so its stack traces
    // stay those of a run from Main.main); null once the run has ended.
    static Runnable prepare(String name) {
        Main.rootContext = new MIDletMap(true);
        MIDletMap.setCurrent(Main.rootContext);
        String suite = System.getProperty("com.vylo.ams.Main.suite");
        String compileTo = System.getProperty("com.vylo.ams.Main.compileTo");
        if (suite != null && compileTo != null) {
            System.exit(SuiteLoader.compileToFile(suite, compileTo) ? 0 : -1);
            return null;
        }
        if (suite != null && !SuiteLoader.compile(suite, System.getProperty("com.vylo.ams.Main.image"))) {
            System.exit(-1);
            return null;
        }
        Object program;
        VM.programStarts();
        try {
            program = Class.forName(name).newInstance();
        } catch (Exception e) {
            System.err.println("com.vylo.ams.Main: cannot start " + name + ": " + e);
            System.exit(-1);
            return null;
        }
        return (Runnable) program;
    }
}
