import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;

// Runs one test program on the host JVM and prints what it prints, each
// line prefixed as the runtime's console prefixes it.
public final class HostRunner {
    static final class PrefixingStream extends FilterOutputStream {
        private boolean lineStart = true;

        PrefixingStream(OutputStream out) {
            super(out);
        }

        @Override
        public void write(int b) throws IOException {
            if (lineStart) {
                out.write("[JAVA]".getBytes("US-ASCII"));
            }
            out.write(b);
            lineStart = b == '\n';
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: HostRunner ProgramClass");
            System.exit(2);
        }
        Runnable program = (Runnable) Class.forName(args[0]).getDeclaredConstructor().newInstance();
        PrintStream console = new PrintStream(new PrefixingStream(System.out), true, "UTF-8");
        System.setOut(console);
        program.run();
        console.flush();
    }
}
