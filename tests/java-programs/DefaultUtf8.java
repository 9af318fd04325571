import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintStream;

import com.vylo.io.CharConv;

// A run whose default encoding is UTF-8 (DefaultUtf8.args): the default
// conversions of String, the default reader and writer and print streams
// encode UTF-8.
public class DefaultUtf8 implements Runnable {
    public void run() {
        try {
            System.out.println("console prints");
            ReadersAndWriters.Collector out = new ReadersAndWriters.Collector();
            PrintStream p = new PrintStream(out);
            p.println("\u00e9");
            p.print('\u20ac');
            say("print stream: " + out.bytes);
            ByteArrayOutputStream array = new ByteArrayOutputStream();
            p = new PrintStream(array);
            p.print("\u00e9\u20ac");
            say("byte array: " + CharConverters.hex(array.toByteArray()) + " as text "
                    + CharConverters.chars(array.toString().toCharArray()));
            String rom = "\u00e9\u20ac";
            byte[] b = rom.getBytes();
            say("getBytes " + CharConverters.hex(b) + " heap " + CharConverters.hex(new StringBuffer(rom).toString().getBytes())
                    + " latin1 " + CharConverters.hex(rom.getBytes("ISO-8859-1")));
            say("new String " + CharConverters.chars(new String(b).toCharArray()) + " from 2 "
                    + CharConverters.chars(new String(b, 2, 3).toCharArray()) + " from 1 "
                    + CharConverters.chars(new String(b, 1, 4).toCharArray()));
            InputStreamReader r = new InputStreamReader(new ReadersAndWriters.Counting("c3 a9 41"));
            say("reader " + Integer.toHexString(r.read()) + " " + Integer.toHexString(r.read()) + " " + r.read());
            out = new ReadersAndWriters.Collector();
            OutputStreamWriter w = new OutputStreamWriter(out);
            w.write("\u00e9\ud83d");
            w.close();
            say("writer " + out.bytes);
            say("default converter " + (CharConv.getDefaultConverter() == CharConv.getConverter("utf8")) + " "
                    + (CharConv.getConverter(null) == CharConv.getConverter("UTF-8")));
        } catch (IOException e) {
            say("failed: " + e);
        }
    }

    private static void say(String s) {
        System.out.println(s);
    }
}
