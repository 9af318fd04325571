package com.vylo.io;

import java.io.DataInput;
import java.io.DataOutput;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Hashtable;

import com.vylo.util.StringUtil;

// A converter between bytes and chars for one encoding, found by name.
// Converters hold no state: a stream's conversion state lives in the work
// buffer its reader or writer passes in, so one instance serves them all.
public abstract class CharConv {
    private static final String LATIN1 = "ISO88591";

    // Lookup state, touched only under the class's monitor.
    private static CharConv defaultConverter;
    private static CharConv latin1;
    private static Hashtable cache;  // normalised name and class name -> converter
    private static String packagePrefix;

    // Fills dst[off..off+len) from in (or din when in is null); the number of
    // chars stored, or -1 at the end of the input.
    public abstract int read(char[] dst, int off, int len, InputStream in, DataInput din, byte[] buf)
            throws IOException;

    // A new array of exactly the decoded chars.
    public abstract char[] bytesToChars(byte[] b, int off, int len);

    // Encodes src[off..off+len) to out (or dout when out is null).
    public abstract void write(char[] src, int off, int len, OutputStream out, DataOutput dout, byte[] buf)
            throws IOException;

    // A new array of exactly the encoded bytes, and a 0 after them with addNul.
    public abstract byte[] charsToBytes(char[] src, int off, int len, boolean addNul);

    // Ends an output; pending: the work buffer holds an unfinished char.
    public abstract void finish(OutputStream out, DataOutput dout, boolean pending) throws IOException;

    // Without '-' and '_', upper-cased; US-ASCII is taken as ISO-8859-1.
    public static String normalizeName(String name) {
        if (name == null) {
            return null;
        }
        String n = StringUtil.filterChars(name, "-_", false).toUpperCase();
        return n.equals("USASCII") ? LATIN1 : n;
    }

    // The converter of an encoding name, null meaning the default encoding.
    public static synchronized CharConv getConverter(String name) throws UnsupportedEncodingException {
        if (name == null) {
            if (defaultConverter == null) {
                String enc = System.getProperty("microedition.encoding");
                defaultConverter = getConverter(enc != null ? enc : LATIN1);
            }
            return defaultConverter;
        }
        String n = normalizeName(name);
        if (n.equals(LATIN1)) {
            if (latin1 == null) {
                latin1 = new CharConvISO88591();
            }
            return latin1;
        }
        try {
            if (cache != null && cache.containsKey(n)) {
                return (CharConv) cache.get(n);
            }
            String className = System.getProperty("file.encoding.mapping." + n);
            if (className == null) {
                className = prefix() + ".CharConv" + n;
            }
            CharConv found = cache != null ? (CharConv) cache.get(className) : null;
            if (found == null) {
                found = (CharConv) Class.forName(className).newInstance();
                if (cache == null) {
                    cache = new Hashtable(4);
                }
                cache.put(className, found);
            }
            cache.put(n, found);
            return found;
        } catch (ClassNotFoundException e) {
            throw unsupported(e, n);
        } catch (InstantiationException e) {
            throw unsupported(e, n);
        } catch (IllegalAccessException e) {
            throw unsupported(e, n);
        }
    }

    public static synchronized CharConv getDefaultConverter() {
        try {
            return getConverter(null);
        } catch (UnsupportedEncodingException e) {
            throw new Error("UnsupportedEncodingException for defaqult encoding");
        }
    }

    // The converter of a print stream over out: the default one, except that
    // the system's own console and discarding streams fall back to
    // ISO-8859-1 when the default encoding has none, so System.out and
    // System.err exist whatever the encoding.
    public static CharConv converterFor(OutputStream out) {
        if (!(out instanceof ConsoleOutputStream) && !(out instanceof NullOutputStream)) {
            return getDefaultConverter();
        }
        try {
            return getConverter(null);
        } catch (UnsupportedEncodingException e) {
            try {
                return getConverter(LATIN1);
            } catch (UnsupportedEncodingException never) {
                throw new Error();
            }
        }
    }

    private static String prefix() {
        if (packagePrefix == null) {
            String p = System.getProperty("file.encoding.packagePrefix");
            packagePrefix = p != null ? p : "com.vylo.io";
        }
        return packagePrefix;
    }

    private static UnsupportedEncodingException unsupported(Exception e, String name) {
        return new UnsupportedEncodingException(e.getMessage() + "/" + name);
    }

    // Shortens a new array in place to its first length elements.
    static native void truncate(Object array, int length);
}
