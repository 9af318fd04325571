import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

// Runs every generated class (F<seed>_<n>.class) of a directory on the host JVM, in
// this process, and on a Vylo runtime whose image holds the same classes,
// and compares their output method by method. Prints "N passed, M failed"
// (methods) and keeps both outputs of every class that differs in FAILDIR.
//
//   java Compare.java RUNNER CLASSES FAILDIR JOBS [EMULATOR...]
public class Compare {
    static final long TIMEOUT_SECONDS = 120;

    public static void main(String[] args) throws Exception {
        if (args.length < 4) {
            System.err.println("usage: java Compare.java RUNNER CLASSES FAILDIR JOBS [EMULATOR...]");
            System.exit(2);
        }
        String runner = args[0];
        File classes = new File(args[1]);
        File failDir = new File(args[2]);
        int jobs = Integer.parseInt(args[3]);
        List<String> command = new ArrayList<String>(Arrays.asList(args).subList(4, args.length));
        command.add(runner);

        List<String> names = new ArrayList<String>();
        String[] files = classes.list();
        Arrays.sort(files);
        for (String f : files) {
            if (f.matches("F[0-9]+_[0-9]+\\.class")) {
                names.add(f.substring(0, f.length() - ".class".length()));
            }
        }

        new File(failDir, "failed.txt").delete();
        ExecutorService pool = Executors.newFixedThreadPool(jobs);
        Map<String, Future<String[]>> vylo = new LinkedHashMap<String, Future<String[]>>();
        for (final String name : names) {
            final List<String> c = new ArrayList<String>(command);
            c.add("-Dcom.vylo.ams.Main.program=" + name);
            vylo.put(name, pool.submit(() -> runVylo(c)));
        }

        URLClassLoader loader = new URLClassLoader(new URL[] {classes.toURI().toURL()});
        int passed = 0;
        int failed = 0;
        List<String> failedClasses = new ArrayList<String>();
        for (String name : names) {
            String host = runHost(loader, name);
            String[] v = vylo.get(name).get();
            String[] hostLines = host.isEmpty() ? new String[0] : host.split("\n");
            String[] vyloLines = v[0].isEmpty() ? new String[0] : v[0].split("\n");
            int bad = 0;
            for (int i = 0; i < hostLines.length; i++) {
                if (i >= vyloLines.length || !hostLines[i].equals(vyloLines[i])) bad++;
            }
            boolean statusBad = !v[2].equals("0");
            if (vyloLines.length > hostLines.length) bad += vyloLines.length - hostLines.length;
            if (bad == 0 && statusBad) bad = 1;
            passed += Math.max(0, hostLines.length - bad);
            failed += bad;
            if (bad > 0) {
                failedClasses.add(name);
                failDir.mkdirs();
                write(new File(failDir, name + ".host"), host);
                write(new File(failDir, name + ".vylo"), v[0] + "--- stderr\n" + v[1] + "--- status " + v[2] + "\n");
                System.out.println("FAIL " + name + ": " + bad + " of " + hostLines.length + " methods differ"
                    + (statusBad ? " (status " + v[2] + ")" : ""));
            }
        }
        pool.shutdown();
        if (!failedClasses.isEmpty()) {
            StringBuilder s = new StringBuilder();
            for (String n : failedClasses) s.append(n).append('\n');
            write(new File(failDir, "failed.txt"), s.toString());
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    static String runHost(ClassLoader loader, String name) {
        PrintStream saved = System.out;
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        System.setOut(new PrintStream(bytes, true));
        try {
            Runnable r = (Runnable) loader.loadClass(name).getDeclaredConstructor().newInstance();
            r.run();
        } catch (Throwable t) {
            System.out.println("host: " + t);
        } finally {
            System.setOut(saved);
        }
        return bytes.toString();
    }

    // The console lines (without their "[JAVA]" mark), stderr and the exit status.
    static String[] runVylo(List<String> command) throws Exception {
        File home = File.createTempFile("vylo-fuzz-home", "");
        home.delete();
        home.mkdirs();
        ProcessBuilder pb = new ProcessBuilder(command);
        pb.environment().put("VYLO_HOME", home.getPath());
        File err = File.createTempFile("vylo-fuzz-err", "");
        pb.redirectError(err);
        Process p = pb.start();
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        Thread reader = new Thread(() -> copy(p.getInputStream(), bytes));
        reader.start();
        String status;
        if (p.waitFor(TIMEOUT_SECONDS, TimeUnit.SECONDS)) {
            status = Integer.toString(p.exitValue());
        } else {
            p.destroyForcibly();
            status = "timeout";
        }
        reader.join();
        String errors = new String(java.nio.file.Files.readAllBytes(err.toPath()), "ISO-8859-1");
        err.delete();
        deleteTree(home);
        StringBuilder out = new StringBuilder();
        for (String line : bytes.toString("ISO-8859-1").split("\n", -1)) {
            if (line.isEmpty()) continue;
            out.append(line.startsWith("[JAVA]") ? line.substring(6) : line).append('\n');
        }
        return new String[] {out.toString(), errors, status};
    }

    static void copy(InputStream in, ByteArrayOutputStream out) {
        byte[] buf = new byte[8192];
        try {
            for (int n; (n = in.read(buf)) > 0; ) out.write(buf, 0, n);
        } catch (IOException e) {
            // the process ended
        }
    }

    static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) for (File c : children) deleteTree(c);
        f.delete();
    }

    static void write(File f, String text) throws IOException {
        FileOutputStream out = new FileOutputStream(f);
        try {
            out.write(text.getBytes("ISO-8859-1"));
        } finally {
            out.close();
        }
    }
}
