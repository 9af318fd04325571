package com.vylo.ams;

import java.io.IOException;
import java.io.Reader;

// Finds the anchors of a web page in one pass over its characters: each
// "href =" (any case, any blanks and tabs before the "="), its target and
// the text up to the next "<". Neither is kept past LONGEST characters, so
// a hostile page cannot fill the heap.
public final class LinkScanner {
    static final int LONGEST = 2048;
    private static final String PATTERN = "href";

    private final Reader in;
    private final StringBuffer buffer = new StringBuffer(128);
    // Set when the last href or text ran past LONGEST: the link is skipped.
    private boolean tooLong;

    public LinkScanner(Reader in) {
        this.in = in;
    }

    public boolean lastTooLong() {
        return tooLong;
    }

    // The next href, or null at the end of the page or at an empty href.
    public String nextHref() throws IOException {
        if (!findPattern()) {
            return null;
        }
        int c = in.read();
        while (c >= 0 && c <= ' ') {
            c = in.read();
        }
        if (c < 0) {
            return null;
        }
        buffer.setLength(0);
        tooLong = false;
        if (c == '"' || c == '\'') {
            // A quoted target ends at its closing quote; the rest of the
            // tag (further attributes) is passed over.
            if (!readUntil(c, false) || !skipTo('>')) {
                return null;
            }
        } else if (c == '>') {
            return null;
        } else {
            take((char) c);
            if (!readUntil('>', true)) {
                return null;
            }
        }
        return buffer.length() == 0 ? null : buffer.toString();
    }

    // The anchor's text, blanks collapsed and leading ones dropped, with its
    // numeric character references decoded; null when there is none.
    public String nextText() throws IOException {
        buffer.setLength(0);
        tooLong = false;
        boolean blank = false;
        for (int c = in.read();; c = in.read()) {
            if (c < 0) {
                return null;
            }
            if (c == '<') {
                break;
            }
            if (c <= ' ') {
                blank = buffer.length() > 0;
            } else {
                if (blank) {
                    take(' ');
                    blank = false;
                }
                take((char) c);
            }
        }
        return buffer.length() == 0 ? null : decodeReferences(buffer.toString());
    }

    // Scans for "href" + blanks + "=". A character that breaks a partial
    // match is consumed, not looked at again as a new start.
    private boolean findPattern() throws IOException {
        int matched = 0;
        for (int c = in.read(); c >= 0; c = in.read()) {
            if (matched < PATTERN.length()) {
                matched = Character.toLowerCase((char) c) == PATTERN.charAt(matched) ? matched + 1 : 0;
            } else if (c == '=') {
                return true;
            } else if (c != ' ' && c != '\t') {
                matched = 0;
            }
        }
        return false;
    }

    // Reads into the buffer up to `end` (or, for an unquoted target, a
    // blank); false at the end of the page first.
    private boolean readUntil(int end, boolean blankEnds) throws IOException {
        for (int c = in.read();; c = in.read()) {
            if (c < 0) {
                return false;
            }
            if (c == end) {
                return true;
            }
            if (blankEnds && c <= ' ') {
                return skipTo('>');
            }
            take((char) c);
        }
    }

    private boolean skipTo(int end) throws IOException {
        for (int c = in.read(); c >= 0; c = in.read()) {
            if (c == end) {
                return true;
            }
        }
        return false;
    }

    private void take(char c) {
        if (buffer.length() < LONGEST) {
            buffer.append(c);
        } else {
            tooLong = true;
        }
    }

    // "&#" + decimal digits + ";" and "&#x" + hex digits + ";" become their
    // character; other "&"s stay; an "&" with no ";" after it ends the
    // decoding, keeping the rest as it stands.
    public static String decodeReferences(String text) {
        if (text.indexOf('&') < 0) {
            return text;
        }
        StringBuffer out = new StringBuffer(text.length());
        int from = 0;
        while (true) {
            int amp = text.indexOf('&', from);
            int semi = amp < 0 ? -1 : text.indexOf(';', amp);
            if (semi < 0) {
                out.append(text.substring(from));
                return out.toString();
            }
            out.append(text.substring(from, amp));
            int value = referenceValue(text.substring(amp + 1, semi));
            if (value < 0) {
                out.append('&');
                from = amp + 1;
            } else {
                out.append((char) value);
                from = semi + 1;
            }
        }
    }

    // The character of "#123" or "#x7B", else -1.
    private static int referenceValue(String body) {
        if (!body.startsWith("#") || body.length() < 2) {
            return -1;
        }
        int radix = 10;
        int start = 1;
        char second = body.charAt(1);
        if (second == 'x' || second == 'X') {
            radix = 16;
            start = 2;
        }
        if (start >= body.length() || body.length() - start > 8) {
            return -1;
        }
        int value = 0;
        for (int i = start; i < body.length(); i++) {
            int digit = Character.digit(body.charAt(i), radix);
            if (digit < 0) {
                return -1;
            }
            value = value * radix + digit;
        }
        return value <= 0xFFFF ? value : -1;
    }
}
