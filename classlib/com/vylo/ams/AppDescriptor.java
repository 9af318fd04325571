package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Reader;
import java.io.Writer;

import com.vylo.util.OrderedProperties;

// Attribute text: lines of key, colon and value, as descriptors and
// manifests hold them. A line ends at CR, LF or CR LF; a line end followed
// by one blank continues the line. Reading never stops at a bad line: the
// first reason met is returned once every line was added.
public class AppDescriptor extends OrderedProperties {
    private static final int LINE_START = 512;
    private static final int LINE_GROWTH = 128;
    private static final int NONE = -2;

    protected char[] lineBuffer;
    protected int pushedBack = NONE;

    public AppDescriptor() {
    }

    public int read(InputStream in, String encoding) throws IOException {
        Reader reader = new InputStreamReader(in, encoding == null ? "UTF-8" : encoding);
        lineBuffer = new char[LINE_START];
        pushedBack = NONE;
        int result = 0;
        try {
            for (;;) {
                int length = readLine(reader);
                if (length < 0) {
                    break;
                }
                if (length == 0) {
                    continue;
                }
                int reason = splitLine(length);
                if (result == 0) {
                    result = reason;
                }
            }
        } finally {
            lineBuffer = null;
            pushedBack = NONE;
        }
        return result;
    }

    // The length of the next logical line in lineBuffer; -1 at the end of
    // the input with nothing gathered.
    private int readLine(Reader reader) throws IOException {
        int length = 0;
        for (;;) {
            int c = next(reader);
            if (c < 0) {
                return length == 0 ? -1 : length;
            }
            if (c == '\r' || c == '\n') {
                if (c == '\r') {
                    int lf = next(reader);
                    if (lf != '\n') {
                        pushedBack = lf;
                    }
                }
                int following = next(reader);
                if (following == ' ') {
                    continue;
                }
                pushedBack = following;
                return length;
            }
            if (c == 0x1A) {
                continue;
            }
            if (length == lineBuffer.length) {
                char[] larger = new char[length + LINE_GROWTH];
                System.arraycopy(lineBuffer, 0, larger, 0, length);
                lineBuffer = larger;
            }
            lineBuffer[length++] = (char) c;
        }
    }

    private int next(Reader reader) throws IOException {
        int c = pushedBack;
        if (c != NONE) {
            pushedBack = NONE;
            return c;
        }
        return reader.read();
    }

    private int splitLine(int length) {
        String line = new String(lineBuffer, 0, length);
        int colon = line.indexOf(':');
        if (colon <= 0) {
            return 28;
        }
        return addAttribute(line.substring(0, colon), line.substring(colon + 1).trim());
    }

    // 0 when the pair is taken, else the reason it is not.
    protected int addAttribute(String key, String value) {
        if (key.indexOf(' ') >= 0 || key.indexOf('\t') >= 0) {
            return 28;
        }
        setProperty(key, value);
        return 0;
    }

    public void write(String path) throws IOException {
        OutputStream out = AmsStorage.openOutput(path);
        try {
            Writer writer = new OutputStreamWriter(out, "UTF-8");
            for (int i = 0; i < size(); i++) {
                writer.write(getKeyAt(i));
                writer.write(": ");
                writer.write(getValueAt(i));
                writer.write("\r\n");
            }
            writer.close();
            out = null;
        } finally {
            AmsStorage.closeQuietly(out);
        }
    }
}
