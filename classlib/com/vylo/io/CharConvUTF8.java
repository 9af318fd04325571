package com.vylo.io;

import java.io.DataInput;
import java.io.DataOutput;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// UTF-8, supplementary characters as surrogate pairs. Overlong forms are
// decoded as they stand. Stream state lives in the caller's work buffer:
// reading, buf[0] is 0, the number (1-3) of bytes of an unfinished sequence
// waiting in buf[1..3], or 4 for a low surrogate waiting in buf[1] (high
// byte) and buf[2]; writing, a high surrogate waiting for its partner sits in
// the last two bytes (high byte last), the last byte being 0 when none waits.
public class CharConvUTF8 extends CharConv {
    private static final int MALFORMED = 5;  // decode status; 1-3 count waiting bytes
    private static final int WAITING_LOW = 4;  // read state

    public CharConvUTF8() {
    }

    // The length of the sequence a lead byte starts, 0 for a byte that starts none.
    private static int sequenceLength(int lead) {
        if (lead < 0x80) {
            return 1;
        }
        if ((lead & 0xe0) == 0xc0) {
            return 2;
        }
        if ((lead & 0xf0) == 0xe0) {
            return 3;
        }
        return (lead & 0xf8) == 0xf0 ? 4 : 0;
    }

    // Decodes b[from..end) into dst from index at: (chars stored << 3) | status,
    // status 0 when every byte was used, 1-3 when that many bytes at the end
    // form an unfinished or unrecognisable sequence, MALFORMED when a
    // sequence complete in length is wrong or the scan stopped with four or
    // more bytes left.
    static int decode(byte[] b, int from, int end, char[] dst, int at) {
        int i = from;
        int j = at;
        while (i < end) {
            int lead = b[i] & 0xff;
            int n = sequenceLength(lead);
            int left = end - i;
            if (n == 0 || n > left) {
                return (j - at) << 3 | (left < 4 ? left : MALFORMED);
            }
            if (n == 1) {
                dst[j++] = (char) lead;
                i++;
                continue;
            }
            int cp = lead & (0x7f >> n);
            for (int k = 1; k < n; k++) {
                int c = b[i + k];
                if ((c & 0xc0) != 0x80) {
                    return (j - at) << 3 | MALFORMED;
                }
                cp = cp << 6 | (c & 0x3f);
            }
            if (cp < 0x10000) {
                dst[j++] = (char) cp;
            } else if (cp <= 0x10ffff) {
                dst[j++] = (char) (0xd800 | ((cp - 0x10000) >> 10 & 0x3ff));
                dst[j++] = (char) (0xdc00 | ((cp - 0x10000) & 0x3ff));
            } else {
                return (j - at) << 3 | MALFORMED;
            }
            i += n;
        }
        return (j - at) << 3;
    }

    // Encodes src[i..end) into buf from byte 0 while fewer than buf.length - 5
    // bytes are used: (next char index << 32) | bytes produced. A high
    // surrogate ending the range waits in buf's last two bytes; one waiting
    // there from before is taken as the char in front of src[i].
    static long encode(char[] src, int i, int end, byte[] buf) {
        int last = buf.length - 1;
        int limit = buf.length - 5;
        int n = 0;
        int waiting = 0;
        if (buf[last] != 0) {
            waiting = (buf[last] & 0xff) << 8 | (buf[last - 1] & 0xff);
            buf[last] = 0;
        }
        while (n < limit) {
            int c;
            if (waiting != 0) {
                c = waiting;
                waiting = 0;
            } else if (i < end) {
                c = src[i++];
            } else {
                break;
            }
            if (c < 0x80) {
                buf[n++] = (byte) c;
            } else if (c < 0x800) {
                buf[n++] = (byte) (0xc0 | (c >> 6 & 0x1f));
                buf[n++] = (byte) (0x80 | (c & 0x3f));
            } else if (c >= 0xd800 && c <= 0xdbff) {
                if (i == end) {
                    buf[last - 1] = (byte) c;
                    buf[last] = (byte) (c >> 8);
                    break;
                }
                int low = src[i];
                if (low >= 0xdc00 && low <= 0xdfff) {
                    i++;
                    int cp = ((c - 0xd800) << 10) + 0x10000 + (low - 0xdc00);
                    buf[n++] = (byte) (0xf0 | (cp >> 18 & 7));
                    buf[n++] = (byte) (0x80 | (cp >> 12 & 0x3f));
                    buf[n++] = (byte) (0x80 | (cp >> 6 & 0x3f));
                    buf[n++] = (byte) (0x80 | (cp & 0x3f));
                } else {
                    buf[n++] = (byte) '?';
                }
            } else if (c >= 0xdc00 && c <= 0xdfff) {
                buf[n++] = (byte) '?';
            } else {
                buf[n++] = (byte) (0xe0 | (c >> 12 & 0x0f));
                buf[n++] = (byte) (0x80 | (c >> 6 & 0x3f));
                buf[n++] = (byte) (0x80 | (c & 0x3f));
            }
        }
        return (long) i << 32 | n;
    }

    // Takes from the stream only the bytes the wanted chars need, so nothing
    // read has to be pushed back: want bytes decode into at most want chars,
    // corrected by what a waiting sequence still lacks and will yield.
    public int read(char[] dst, int off, int len, InputStream in, DataInput din, byte[] buf) throws IOException {
        if (off < 0 || len < 0 || off > dst.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (len == 0) {
            return 0;
        }
        int state = buf[0];
        int stored = 0;
        if (state == WAITING_LOW) {
            dst[off] = (char) ((buf[1] & 0xff) << 8 | (buf[2] & 0xff));
            stored = 1;
            state = 0;
        }
        while (stored < len) {
            int want = len - stored;
            int n = want;
            boolean alone = false;  // one char wanted: finish a 4-byte sequence by itself
            if (state > 0) {
                int length = sequenceLength(buf[1] & 0xff);
                if (length <= state) {
                    throw new IOException();
                }
                if (length == 3 && state == 1) {
                    n = want + 1;
                } else if (length == 4) {
                    alone = want == 1;
                    n = alone ? 4 - state : want + 2 - state;
                }
            }
            if (n > buf.length - 4) {
                n = buf.length - 4;
            }
            int got = n;
            if (in != null) {
                got = in.read(buf, state + 1, n);
                if (got > n) {
                    throw new IOException();
                }
                if (got <= 0) {
                    if (stored > 0) {
                        break;
                    }
                    if (got < 0 && state == 0) {
                        return -1;
                    }
                    throw new IOException();
                }
            } else {
                din.readFully(buf, state + 1, n);
            }
            int have = state + got;
            if (alone) {
                if (have < 4) {
                    state = have;
                    continue;
                }
                return stored + finishAlone(dst, off + stored, buf);
            }
            int r = decode(buf, 1, 1 + have, dst, off + stored);
            stored += r >>> 3;
            state = r & 7;
            if (state == MALFORMED) {
                throw new IOException();
            }
            if (state > 0) {
                System.arraycopy(buf, 1 + have - state, buf, 1, state);
            }
        }
        buf[0] = (byte) state;
        return stored;
    }

    // The 4-byte sequence in buf[1..4] as one char at dst[at]; the low
    // surrogate of a pair waits in buf. Returns 1.
    private static int finishAlone(char[] dst, int at, byte[] buf) throws IOException {
        int cp = buf[1] & 7;
        for (int k = 2; k <= 4; k++) {
            int c = buf[k];
            if ((c & 0xc0) != 0x80) {
                throw new IOException();
            }
            cp = cp << 6 | (c & 0x3f);
        }
        if (cp < 0x10000) {
            dst[at] = (char) cp;
            buf[0] = 0;
        } else if (cp <= 0x10ffff) {
            dst[at] = (char) (0xd800 | ((cp - 0x10000) >> 10 & 0x3ff));
            int low = 0xdc00 | ((cp - 0x10000) & 0x3ff);
            buf[1] = (byte) (low >> 8);
            buf[2] = (byte) low;
            buf[0] = WAITING_LOW;
        } else {
            throw new IOException();
        }
        return 1;
    }

    // Malformed input and an unfinished sequence at the end silently end the result.
    public char[] bytesToChars(byte[] b, int off, int len) {
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        char[] chars = new char[len];
        int n = decode(b, off, off + len, chars, 0) >>> 3;
        if (n < len) {
            truncate(chars, n);
        }
        return chars;
    }

    public void write(char[] src, int off, int len, OutputStream out, DataOutput dout, byte[] buf)
            throws IOException {
        if (off < 0 || len < 0 || off > src.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int i = off;
        int end = off + len;
        while (i < end) {
            long r = encode(src, i, end, buf);
            int next = (int) (r >>> 32);
            int n = (int) r;
            if (n == 0) {
                if (next == i) {
                    throw new IllegalArgumentException();  // a work buffer too small to hold a char
                }
                i = next;
                continue;
            }
            i = next;
            if (out != null) {
                out.write(buf, 0, n);
            } else {
                dout.write(buf, 0, n);
            }
        }
    }

    // A high surrogate at the end of the range gives nothing.
    public byte[] charsToBytes(char[] src, int off, int len, boolean addNul) {
        if (off < 0 || len < 0 || off > src.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        byte[] bytes = new byte[3 * len + 4];
        int n = (int) encode(src, off, off + len, bytes);
        if (addNul) {
            bytes[n++] = 0;
        }
        truncate(bytes, n);
        return bytes;
    }

    public void finish(OutputStream out, DataOutput dout, boolean pending) throws IOException {
        if (!pending) {
            return;
        }
        if (out != null) {
            out.write('?');
        } else {
            dout.write('?');
        }
    }
}
