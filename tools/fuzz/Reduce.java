import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Shrinks a generated class while a test still fails: first empties whole
// methods, then deletes statements and blocks (a line ending in "{" up to
// its closing line), as long as TEST (a shell command run in the file's
// directory) exits with 0. The smallest file found is left in place.
//
//   java Reduce.java FILE TEST
public class Reduce {
    static File file;
    static String test;
    static int tries;

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: java Reduce.java FILE TEST");
            System.exit(2);
        }
        file = new File(args[0]).getAbsoluteFile();
        test = args[1];
        List<String> lines = new ArrayList<String>(Files.readAllLines(file.toPath()));
        if (!fails(lines)) {
            System.err.println("Reduce: the test does not fail on " + file);
            System.exit(1);
        }
        lines = emptyMethods(lines);
        boolean changed = true;
        while (changed) {
            changed = false;
            for (int i = 0; i < lines.size(); i++) {
                String s = lines.get(i).trim();
                if (s.isEmpty() || s.startsWith("//") || s.equals("}")) continue;
                int end = s.endsWith("{") ? closing(lines, i) : i;
                if (end >= lines.size()) continue;
                List<String> candidate = new ArrayList<String>(lines.subList(0, i));
                candidate.addAll(lines.subList(end + 1, lines.size()));
                if (fails(candidate)) {
                    lines = candidate;
                    changed = true;
                    i--;
                }
            }
        }
        write(lines);
        System.err.println("Reduce: " + lines.size() + " lines after " + tries + " tries");
    }

    // Replaces the body of each generated method m<N> by "return 0L;" where
    // the failure stays.
    static List<String> emptyMethods(List<String> lines) throws Exception {
        for (int i = 0; i < lines.size(); i++) {
            String s = lines.get(i);
            if (!s.matches("    (static )?long m\\d+\\(.*\\) \\{")) continue;
            int end = closing(lines, i);
            if (end >= lines.size() || end == i + 2 && lines.get(i + 1).trim().equals("return 0L;")) continue;
            List<String> candidate = new ArrayList<String>(lines.subList(0, i + 1));
            candidate.add("        return 0L;");
            candidate.addAll(lines.subList(end, lines.size()));
            if (fails(candidate)) lines = candidate;
        }
        return lines;
    }

    // The line closing the block opened on line i: the next one at the same
    // indentation starting with "}" that opens nothing further.
    static int closing(List<String> lines, int i) {
        int indent = indentOf(lines.get(i));
        for (int j = i + 1; j < lines.size(); j++) {
            String s = lines.get(j).trim();
            if (indentOf(lines.get(j)) == indent && s.startsWith("}") && !s.endsWith("{")) return j;
        }
        return lines.size();
    }

    static int indentOf(String s) {
        int n = 0;
        while (n < s.length() && s.charAt(n) == ' ') n++;
        return n;
    }

    static boolean fails(List<String> lines) throws Exception {
        write(lines);
        tries++;
        ProcessBuilder pb = new ProcessBuilder(Arrays.asList("sh", "-c", test));
        pb.directory(file.getParentFile());
        pb.redirectErrorStream(true);
        pb.redirectOutput(new File(file.getParentFile(), "reduce-test.log"));
        return pb.start().waitFor() == 0;
    }

    static void write(List<String> lines) throws IOException {
        Files.write(file.toPath(), lines);
    }
}
