package com.vylo.zip;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

import com.vylo.io.BinaryInputStream;
import com.vylo.io.CharConv;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.io.IOUtil;

// A ZIP archive read from a seekable stream of known length: the central
// directory once, then stored and deflated members, each read whole into
// memory. No writer, no multi-disk archives, ZIP64 or encryption: an
// encrypted member is refused, never read as plain data.
//
// Locks: the archive while the stream is swapped or the directory read;
// the stream while a member (or the directory) is read from it, so reads
// of one stream never interleave.
public final class ZipArchive extends Archive {
    private static final int END_SIGNATURE = 0x06054b50;
    private static final int CENTRAL_SIGNATURE = 0x02014b50;
    private static final int LOCAL_SIGNATURE = 0x04034b50;
    private static final int END_RECORD_SIZE = 22;
    private static final int LOCAL_HEADER_SIZE = 30;
    // A comment is at most 65535 bytes: the scan looks no further back.
    private static final int SCAN_LIMIT = 65536;
    private static final int SCAN_BLOCK = 1024;
    static final int STORED = 0;
    static final int DEFLATED = 8;
    // More members than a suite carries: their entries alone would fill the
    // heap, so such a directory is refused before any entry is made.
    public static final int MAX_MEMBERS = 16384;
    private static final int CENTRAL_HEADER_SIZE = 46;
    // Deflate makes at most 258 bytes of 2 bits: a member declared larger
    // than its compressed bytes can inflate to is damaged.
    private static final int MAX_INFLATE_RATIO = 1032;
    private static final int FIRST_INFLATE_BUFFER = 4096;

    // The attached stream, or null.
    public BinaryInputStream stream;
    // In central-directory order; null until read, and after a failed read.
    public ZipArchiveEntry[] entries;

    // The CRC-32 of bytes[offset, offset + length); a range outside the
    // array raises IndexOutOfBoundsException.
    public static native int crc32(byte[] bytes, int offset, int length);

    // The CRC-32 of what crc covered (0: nothing) followed by the range.
    public static native int crc32Continued(int crc, byte[] bytes, int offset, int length);

    public void open(BinaryInputStream stream) throws IOException {
        setFile(stream);
    }

    // Attaches the stream (null detaches), closing one attached before, and
    // reads the directory. A damaged directory leaves an archive without
    // members.
    public synchronized void setFile(BinaryInputStream stream) throws IOException {
        if (this.stream != null && this.stream != stream) {
            this.stream.close();
        }
        this.stream = stream;
        entries = null;
        entries = readDirectory();
    }

    // Attaches the stream and reads the directory; one that cannot be read
    // is the caller's IOException (and the stream is closed).
    public synchronized void openOrFail(BinaryInputStream stream) throws IOException {
        setFile(null);
        this.stream = stream;
        try {
            synchronized (stream) {
                readCentralDirectory();
            }
        } catch (IOException e) {
            this.stream = null;
            stream.close();
            throw e;
        } catch (RuntimeException e) {
            this.stream = null;
            stream.close();
            throw new IOException(e.toString());
        }
    }

    public synchronized void close() throws IOException {
        setFile(null);
    }

    // The entries, read on first use. A directory that cannot be read is
    // reported here and gives null; the next call tries again.
    public ZipArchiveEntry[] readDirectory() {
        BinaryInputStream in = stream;
        if (entries == null && in != null) {
            synchronized (in) {
                try {
                    readCentralDirectory();
                } catch (IOException e) {
                    System.out.println(getClass().getName() + ": got exception: " + e);
                    e.printStackTrace();
                }
            }
        }
        return entries;
    }

    synchronized void readCentralDirectory() throws IOException {
        BinaryInputStream in = stream;
        if (entries != null || in == null) {
            return;
        }
        int length = in.length();
        if (length < 0) {
            throw new IOException("Stream must have a known length!");
        }
        if (!findEndRecord(length)) {
            throw invalidArchive();
        }
        IOUtil.skipFully(in, 6);  // disk numbers, entries on this disk
        int count = in.readShortLE();
        IOUtil.skipFully(in, 4);  // directory size
        int directory = in.readIntLE();
        if (count > MAX_MEMBERS) {
            throw new IOException("Too many members: " + count + ", at most " + MAX_MEMBERS);
        }
        if (directory < 0 || directory > length || count > (length - directory) / CENTRAL_HEADER_SIZE) {
            throw invalidArchive();
        }
        ZipArchiveEntry[] read = new ZipArchiveEntry[count];
        seek(in, directory, 0, length);
        CharConv utf8 = CharConv.getConverter("UTF-8");
        byte[] nameBytes = new byte[128];
        for (int i = 0; i < count; i++) {
            if (in.readIntLE() != CENTRAL_SIGNATURE) {
                throw invalidArchive();
            }
            IOUtil.skipFully(in, 4);  // versions
            int flags = in.readShortLE();
            int method = in.readShortLE();
            IOUtil.skipFully(in, 4);  // time, date
            int crc = in.readIntLE();
            int compressedSize = in.readIntLE();
            int size = in.readIntLE();
            int nameLength = in.readShortLE();
            int extraLength = in.readShortLE();
            int commentLength = in.readShortLE();
            IOUtil.skipFully(in, 8);  // disk start, attributes
            int localHeaderOffset = in.readIntLE();
            if (nameLength > nameBytes.length) {
                nameBytes = new byte[nameLength];
            }
            IOUtil.readFully(in, nameBytes, 0, nameLength);
            String name = new String(utf8.bytesToChars(nameBytes, 0, nameLength));
            read[i] = new ZipArchiveEntry(name, localHeaderOffset, method, crc, compressedSize, size);
            read[i].encrypted = (flags & 1) != 0;
            IOUtil.skipFully(in, extraLength + commentLength);
        }
        entries = read;
    }

    private static IOException invalidArchive() {
        return new IOException("Invalid ZIP header");
    }

    // Leaves the stream just after the end record's signature. The record
    // usually ends the archive; after a comment it is found by scanning back.
    boolean findEndRecord(int length) throws IOException {
        BinaryInputStream in = stream;
        int pos = length - END_RECORD_SIZE;
        if (pos < 0) {
            return false;
        }
        in.seek(pos);
        if (in.readIntLE() == END_SIGNATURE) {
            return true;
        }
        byte[] block = new byte[SCAN_BLOCK];
        do {
            int n = Math.min(pos, SCAN_BLOCK);
            pos -= n;
            in.seek(pos);
            IOUtil.readFully(in, block, 0, n);
            for (int i = n - 1; i >= 0; i--) {
                if (block[i] == 'P') {
                    in.seek(pos + i);
                    if (in.readIntLE() == END_SIGNATURE) {
                        return true;
                    }
                }
            }
        } while (pos > 0 && pos > length - SCAN_LIMIT);
        return false;
    }

    // Seeks to where count bytes (count < 0: none are checked) must lie
    // inside the archive; a damaged offset reads as the archive's end,
    // whatever the stream does with positions outside it.
    private static void seek(BinaryInputStream in, int position, int count, int length) throws IOException {
        if (position < 0 || position > length || count > length - position) {
            throw new EOFException();
        }
        in.seek(position);
    }

    // The offset of the member's data, once its local header agrees.
    public int checkLocalHeader(ArchiveEntry entry) throws IOException {
        ZipArchiveEntry member = (ZipArchiveEntry) entry;
        BinaryInputStream in = stream;
        int offset = member.localHeaderOffset;
        seek(in, offset, 0, in.length());
        if (in.readIntLE() != LOCAL_SIGNATURE) {
            throw new IOException("Invalid File Header");
        }
        IOUtil.skipFully(in, 2);  // version
        if ((in.readShortLE() & 1) != 0 || member.encrypted) {
            throw new IOException("Encrypted member " + member.name);
        }
        if (in.readShortLE() != member.method) {
            throw new IOException("Compression methods don't match");
        }
        IOUtil.skipFully(in, 16);  // time, date, CRC, sizes: the directory's count
        int nameLength = in.readShortLE();
        int extraLength = in.readShortLE();
        return offset + LOCAL_HEADER_SIZE + nameLength + extraLength;
    }

    // The member's bytes in a stream of their own, or null without a stream
    // or entry. The CRC is not checked here.
    public InputStream getInputStream(ArchiveEntry entry) throws IOException {
        BinaryInputStream in = stream;
        if (in == null || entry == null) {
            return null;
        }
        synchronized (in) {
            ZipArchiveEntry member = (ZipArchiveEntry) entry;
            int data = checkLocalHeader(member);
            switch (member.method) {
            case STORED:
                return new FastByteArrayInputStream(readStored(in, data, member, new int[2]));
            case DEFLATED:
                return new FastByteArrayInputStream(inflate(in, data, member));
            default:
                throw unknownMethod(member.method);
            }
        }
    }

    // The member's bytes whole, or null without a stream or entry; range
    // receives their start and length in the array.
    public byte[] readEntry(ArchiveEntry entry, int[] range, boolean checkCrc) throws IOException {
        BinaryInputStream in = stream;
        if (in == null || entry == null) {
            return null;
        }
        synchronized (in) {
            ZipArchiveEntry member = (ZipArchiveEntry) entry;
            int data = checkLocalHeader(member);
            byte[] bytes;
            switch (member.method) {
            case STORED:
                range[1] = member.compressedSize;
                bytes = readStored(in, data, member, range);
                break;
            case DEFLATED:
                bytes = inflate(in, data, member);
                range[0] = 0;
                range[1] = member.size;
                break;
            default:
                throw unknownMethod(member.method);
            }
            if (checkCrc && crc32(bytes, range[0], range[1]) != member.crc) {
                throw new IOException("Bad File CRC");
            }
            return bytes;
        }
    }

    // Reads the member through, chunk by chunk, and checks its size and CRC,
    // as an installer checks every member once, large ones too: a damaged
    // member is an IOException that names it.
    public void checkMember(ZipArchiveEntry member) throws IOException {
        BinaryInputStream in = stream;
        if (in == null) {
            throw new IOException("no archive");
        }
        synchronized (in) {
            InputStream bytes = null;
            try {
                int data = checkLocalHeader(member);
                if (member.method != STORED && member.method != DEFLATED) {
                    throw unknownMethod(member.method);
                }
                bytes = plainBytes(in, data, member);
                byte[] chunk = new byte[COPY_CHUNK];
                int crc = 0;
                for (int left = member.method == STORED ? member.compressedSize : member.size; left > 0;) {
                    Thread.yield();
                    int n = bytes.read(chunk, 0, Math.min(left, chunk.length));
                    if (n <= 0) {
                        throw new EOFException();
                    }
                    crc = crc32Continued(crc, chunk, 0, n);
                    left -= n;
                }
                if (crc != member.crc) {
                    throw new IOException("Bad File CRC");
                }
            } catch (IOException e) {
                String why = e.getMessage();
                if (why == null) {
                    why = e instanceof EOFException ? "its data ends too early" : e.getClass().getName();
                }
                throw new IOException(why.indexOf(member.name) >= 0 ? why : member.name + ": " + why);
            } finally {
                if (bytes != null) {
                    bytes.close();
                }
            }
        }
    }

    private static IOException unknownMethod(int method) {
        return new IOException("Unknown compression method " + method);
    }

    private static byte[] readStored(BinaryInputStream in, int data, ZipArchiveEntry member, int[] range)
            throws IOException {
        checkSizes(in, data, member);
        return IOUtil.readAt(in, data, member.compressedSize, range);
    }

    // The member's compressed bytes lie inside the archive from data on, and
    // a deflated member's declared size is one they can inflate to.
    private static void checkSizes(BinaryInputStream in, int data, ZipArchiveEntry member) throws IOException {
        int compressedSize = member.compressedSize;
        boolean inside = compressedSize >= 0 && data <= in.length() - compressedSize;
        boolean inflatable = member.method != DEFLATED || (member.size >= 0
                && member.size <= (long) compressedSize * MAX_INFLATE_RATIO + FIRST_INFLATE_BUFFER);
        if (!inside || !inflatable) {
            throw new IOException("Invalid size of member " + member.name);
        }
    }

    // Inflated in full before anyone reads it, into a buffer that grows as
    // the data actually inflates: a declared size is only a claim.
    private static byte[] inflate(BinaryInputStream in, int data, ZipArchiveEntry member) throws IOException {
        int size = member.size;
        InputStream inflater = plainBytes(in, data, member);
        try {
            byte[] bytes = new byte[Math.min(size, FIRST_INFLATE_BUFFER)];
            int filled = 0;
            while (filled < size) {
                if (filled == bytes.length) {
                    byte[] larger = new byte[(int) Math.min(size, 2L * bytes.length)];
                    System.arraycopy(bytes, 0, larger, 0, filled);
                    bytes = larger;
                }
                int n = inflater.read(bytes, filled, bytes.length - filled);
                if (n <= 0) {
                    throw new EOFException();
                }
                filled += n;
            }
            return bytes;
        } finally {
            inflater.close();
        }
    }

    // The stored or deflated member's plain bytes as a stream over the
    // archive from data on, once its sizes are plausible.
    private static InputStream plainBytes(BinaryInputStream in, int data, ZipArchiveEntry member)
            throws IOException {
        checkSizes(in, data, member);
        BinaryInputStream compressed = in.subStream(data, member.compressedSize);
        if (member.method == STORED) {
            return compressed;
        }
        try {
            return new InflaterInputStream(compressed);
        } catch (IOException e) {
            compressed.close();
            throw e;
        }
    }

    // ---------------------------------------------------------------- repacking

    private static final int COPY_CHUNK = 4096;
    private static final int STORE_LIMIT = 0x100000;

    // Writes the members not marked processed into out (at installation
    // that is every member: the classes stay, so that the suite's saved
    // code image can always be made again), as a minimal archive: bare local
    // headers, a full central directory under the central directory's
    // names. A deflated member that compresses by less
    // than thresholdPercent (of its compressed size) goes in uncompressed,
    // after it inflated to its size and CRC. False when the listener asked
    // to stop, or when such a member is damaged.
    public static boolean repack(ZipArchive archive, java.io.OutputStream out, int thresholdPercent,
            com.vylo.ams.InstallListener listener) throws IOException {
        BinaryInputStream in = archive.stream;
        if (in == null) {
            throw new IOException("no archive");
        }
        synchronized (in) {
            ZipArchiveEntry[] list = archive.readDirectory();
            if (list == null) {
                throw invalidArchive();
            }
            int n = list.length;
            byte[] buffer = new byte[COPY_CHUNK];
            int offset = 0;
            int written = 0;
            for (int i = 0; i < n; i++) {
                Thread.yield();
                ZipArchiveEntry e = list[i];
                if (!e.processed) {
                    e.repackOffset = offset;
                    e.repackStored = e.method == DEFLATED && thresholdPercent >= 0 && e.size < STORE_LIMIT
                            && e.compressedSize > 0
                            && (int) (((long) e.size - e.compressedSize) * 100 / e.compressedSize) < thresholdPercent;
                    int method = e.repackStored ? STORED : e.method;
                    writeLE(out, LOCAL_SIGNATURE, 4);
                    writeLE(out, 0, 4);           // version needed, flags
                    writeLE(out, method, 2);
                    for (int k = 0; k < 4; k++) {
                        writeLE(out, 0, 4);       // time and date, CRC, sizes
                    }
                    writeLE(out, 0, 4);           // name and extra lengths
                    int length;
                    if (e.repackStored) {
                        int data = archive.checkLocalHeader(e);
                        byte[] bytes = inflate(in, data, e);
                        if (bytes.length != e.size || crc32(bytes, 0, bytes.length) != e.crc) {
                            return false;
                        }
                        for (int at = 0; at < bytes.length; at += COPY_CHUNK) {
                            Thread.yield();
                            out.write(bytes, at, Math.min(COPY_CHUNK, bytes.length - at));
                        }
                        length = e.size;
                    } else {
                        int data = archive.checkLocalHeader(e);
                        seek(in, data, e.compressedSize, in.length());
                        int left = e.compressedSize;
                        while (left > 0) {
                            Thread.yield();
                            int got = in.read(buffer, 0, Math.min(COPY_CHUNK, left));
                            if (got < 0) {
                                throw new EOFException();
                            }
                            out.write(buffer, 0, got);
                            left -= got;
                        }
                        length = e.compressedSize;
                    }
                    offset += LOCAL_HEADER_SIZE + length;
                    written++;
                }
                if (listener != null && !listener.downloadProgress(i * 90 / n)) {
                    return false;
                }
            }
            int directory = offset;
            CharConv utf8 = CharConv.getConverter("UTF-8");
            for (int i = 0; i < n; i++) {
                ZipArchiveEntry e = list[i];
                if (!e.processed) {
                    char[] chars = e.name.toCharArray();
                    byte[] name = utf8.charsToBytes(chars, 0, chars.length, false);
                    writeLE(out, CENTRAL_SIGNATURE, 4);
                    writeLE(out, 0, 4);           // versions made by and needed
                    writeLE(out, 0, 2);           // flags
                    writeLE(out, e.repackStored ? STORED : e.method, 2);
                    writeLE(out, 0, 4);           // time and date
                    writeLE(out, e.crc, 4);
                    writeLE(out, e.repackStored ? e.size : e.compressedSize, 4);
                    writeLE(out, e.size, 4);
                    writeLE(out, name.length, 2);
                    writeLE(out, 0, 4);           // extra and comment lengths
                    writeLE(out, 0, 4);           // disk, internal attributes
                    writeLE(out, 0, 4);           // external attributes
                    writeLE(out, e.repackOffset, 4);
                    out.write(name, 0, name.length);
                    offset += 46 + name.length;
                }
                if (listener != null && !listener.downloadProgress(90 + i * 10 / n)) {
                    return false;
                }
            }
            writeLE(out, END_SIGNATURE, 4);
            writeLE(out, 0, 4);                   // disk numbers
            writeLE(out, written, 2);
            writeLE(out, written, 2);
            writeLE(out, offset - directory, 4);
            writeLE(out, directory, 4);
            writeLE(out, 0, 2);                   // comment length
            return true;
        }
    }

    private static void writeLE(java.io.OutputStream out, int value, int bytes) throws IOException {
        for (int i = 0; i < bytes; i++) {
            out.write(value >>> (8 * i));
        }
    }
}
