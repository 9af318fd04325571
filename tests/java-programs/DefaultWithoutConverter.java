import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintStream;

import com.vylo.io.CharConv;

// A run whose default encoding has no converter (DefaultWithoutConverter.args
// names GB2312): every default conversion fails with the Error below, each
// time it is tried, while named ISO-8859-1 and UTF-8 conversions work and
// System.out still prints (its stream falls back to ISO-8859-1).
public class DefaultWithoutConverter implements Runnable {
    public void run() {
        System.out.println("console prints");
        for (int i = 0; i < 8; i++) {
            say(i + " " + attempt(i));
        }
        try {
            byte[] b = "\u00e9\u20ac".getBytes("UTF-8");
            InputStreamReader r = new InputStreamReader(new ReadersAndWriters.Counting("c3 a9"), "UTF-8");
            ReadersAndWriters.Collector out = new ReadersAndWriters.Collector();
            OutputStreamWriter w = new OutputStreamWriter(out, "ISO8859-1");
            w.write("\u00e9");
            say("named: " + CharConverters.hex(b) + " " + CharConverters.chars(new String(b, "UTF-8").toCharArray()) + " "
                    + CharConverters.hex("\u00e9".getBytes("ISO-8859-1")) + " " + Integer.toHexString(r.read()) + " "
                    + out.bytes);
        } catch (IOException e) {
            say("failed: " + e);
        }
    }

    private static String attempt(int which) {
        try {
            switch (which) {
                case 0: "x".getBytes(); break;
                case 1: new String(new byte[] {0x41}); break;
                case 2: new PrintStream(new ReadersAndWriters.Collector()); break;
                case 3: new InputStreamReader(new ReadersAndWriters.Counting("41")); break;
                case 4: new OutputStreamWriter(new ReadersAndWriters.Collector()); break;
                case 5: CharConv.getDefaultConverter(); break;
                case 6: CharConv.getConverter(null); break;
                default: "x".getBytes("GB2312"); break;
            }
            return "worked";
        } catch (Throwable e) {
            return e.getClass().getName() + ": " + e.getMessage();
        }
    }

    private static void say(String s) {
        System.out.println(s);
    }
}
