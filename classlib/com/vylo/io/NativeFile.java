package com.vylo.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import javax.microedition.io.ContentConnection;

import com.vylo.vm.AsyncNative;
import com.vylo.vm.Cleanup;

// The one object through which the system reaches the device's files: a
// path, an access mode (1 read, 2 write, 3 both; the write modes create a
// missing file), an open native handle and a cached length. Reads and
// writes happen at explicit positions: the input stream's, the output
// stream's, and the handle's own, which follows whichever moved last.
// Every native answers a code; a failure becomes an IOException whose
// message is the path.
public class NativeFile implements Cleanup, ContentConnection {
    // Every file whose handle is open.
    static final Vector openFiles = new Vector(8);

    int streamCount;
    FileInputStreamImpl inputStream;
    FileOutputStreamImpl outputStream;
    boolean connectionOpen;
    int position;
    int inputPosition;
    int outputPosition;
    int length;
    protected String encoding;
    protected String type;
    boolean isOpen;
    protected int mode;
    protected String path;
    int handle;
    // Set on a MIDlet's file connection: the file layer keeps every open and
    // change of it out of the folders the runtime trusts.
    protected boolean forMidlet;

    // A change the file layer refused because it would reach such a folder.
    protected static final int REFUSED = -2;

    protected NativeFile(String path, int mode) {
        this.path = path;
        this.mode = mode;
        connectionOpen = true;
        length = -1;
    }

    // A connection's file object, named once its path is known.
    protected NativeFile() {
    }

    protected void initialize(String path, int mode) {
        this.path = path;
        this.mode = mode;
        connectionOpen = true;
        length = -1;
    }

    public boolean isConnectionOpen() {
        return connectionOpen;
    }

    // Flushes and closes this object's own streams; a later use of them
    // gives IOException.
    protected void closeStreams() throws IOException {
        if (inputStream != null) {
            inputStream.close();
        }
        if (outputStream != null) {
            outputStream.close();
        }
    }

    public static NativeFile open(String path, int mode) throws IOException {
        NativeFile file = new NativeFile(path, mode);
        file.openNative();
        return file;
    }

    // ---------------------------------------------------------------- the connection

    // The collector's cleanup of an unreachable file: its handle is closed.
    native void nativeRelease();

    public String getType() {
        return type;
    }

    public String getEncoding() {
        return encoding;
    }

    public FileInputStreamImpl getInputStream() throws IOException {
        if ((mode & 1) == 0 || inputStream != null) {
            throw new IOException(path);
        }
        inputPosition = 0;
        openNative();
        inputStream = new FileInputStreamImpl(this);
        return inputStream;
    }

    public FileOutputStreamImpl getOutputStream() throws IOException {
        if ((mode & 2) == 0 || outputStream != null) {
            throw new IOException(path);
        }
        outputPosition = 0;
        openNative();
        outputStream = new FileOutputStreamImpl(this);
        return outputStream;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(getInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(getOutputStream());
    }

    public void finalize() {
        nativeRelease();
    }

    public InputStream openInputStream() throws IOException {
        return getInputStream();
    }

    public OutputStream openOutputStream() throws IOException {
        return getOutputStream();
    }

    public long getLength() {
        return length();
    }

    public void close() throws IOException {
        release();
    }

    // The connection's close: the handle goes once no stream holds it.
    public void release() throws IOException {
        if (!connectionOpen) {
            return;
        }
        connectionOpen = false;
        if (streamCount == 0 && outputStream == null) {
            closeNative();
        }
    }

    public String getPath() {
        return path;
    }

    // ---------------------------------------------------------------- the handle

    public void openNative() throws IOException {
        if (isOpen) {
            return;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeOpen(mode);
        }
        judge(result, path);
        length = -1;
        cachedLength();
        openFiles.addElement(this);
    }

    // Flushes and closes the handle; the file leaves openFiles.
    public void closeNative() throws IOException {
        if (!isOpen) {
            return;
        }
        flush();
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeClose(handle);
        }
        isOpen = false;
        if (result != 0) {
            throw new IOException(path);
        }
        openFiles.removeElement(this);
        position = 0;
    }

    // A closing input stream; the last stream to go closes the handle.
    void closeStream(FileInputStreamImpl stream) throws IOException {
        if (inputStream == stream) {
            inputStream = null;
        }
        if (streamCount > 0) {
            streamCount--;
            if (streamCount == 0 && outputStream == null) {
                closeNative();
            }
        }
    }

    // The output stream closed.
    void flushAndClose() throws IOException {
        flush();
        outputStream = null;
        if (streamCount == 0) {
            closeNative();
        }
    }

    public synchronized int read(byte[] buffer, int offset, int count) throws IOException {
        checkRange(buffer, offset, count);
        if (count == 0) {
            return 0;
        }
        if (inputPosition != position) {
            seek(inputPosition);
        }
        if (position >= cachedLength()) {
            return -1;
        }
        int n = Math.min(count, length - position);
        int result;
        do {
            result = -1;
            while (AsyncNative.step()) {
                result = nativeRead(handle, buffer, offset, n);
            }
        } while (result == 0);
        if (result > 0) {
            position += result;
            inputPosition += result;
            return result;
        }
        if (result == -3) {
            return -1;
        }
        throw new IOException(path);
    }

    public synchronized int readLocked(int at, byte[] buffer, int offset, int count) throws IOException {
        inputPosition = at;
        return read(buffer, offset, count);
    }

    public synchronized void write(byte[] buffer, int offset, int count) throws IOException {
        if (count == 0) {
            return;
        }
        checkRange(buffer, offset, count);
        if (outputPosition != position) {
            seek(outputPosition);
        }
        writeFully(buffer, offset, count);
    }

    private void writeFully(byte[] buffer, int offset, int count) throws IOException {
        int rest = count;
        while (rest > 0) {
            int result = -1;
            while (AsyncNative.step()) {
                result = nativeWrite(handle, buffer, offset, rest);
            }
            // Nothing written would loop for ever.
            if (result <= 0 || result > rest) {
                throw new IOException(path);
            }
            position += result;
            outputPosition += result;
            offset += result;
            rest -= result;
            if (position > length) {
                length = position;
            }
        }
    }

    private void checkRange(byte[] buffer, int offset, int count) {
        if (offset < 0 || count < 0 || offset + count < 0 || offset + count > buffer.length) {
            throw new ArrayIndexOutOfBoundsException(path);
        }
    }

    // The output position; past the end the file grows to it.
    public void setPosition(int at) throws IOException {
        outputPosition = at;
        if (at > cachedLength()) {
            seek(at);
        }
    }

    public void seek(int target) throws IOException {
        if (target < 0 || (target > length && mode == 1)) {
            throw new IOException(path);
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSeek(handle, target);
        }
        if (result != 0) {
            throw new IOException(path);
        }
        position = target;
        if (target > length) {
            length = target;
        }
    }

    public void truncate(int newLength) throws IOException {
        if (mode == 1) {
            throw new IOException(path);
        }
        if (newLength >= cachedLength()) {
            return;
        }
        flush();
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeTruncate(handle, newLength);
        }
        if (result != 0) {
            throw new IOException(path);
        }
        length = newLength;
        if (position > newLength) {
            position = newLength;
        }
        if (inputPosition > newLength) {
            inputPosition = newLength;
        }
        if (outputPosition > newLength) {
            outputPosition = newLength;
        }
    }

    public void flush() throws IOException {
        if ((mode & 2) == 0 || !isOpen) {
            return;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeFlush(handle);
        }
        if (result != 0) {
            throw new IOException(path);
        }
    }

    public int cachedLength() throws IOException {
        if (length < 0) {
            length = fileSize(path);
        }
        return length;
    }

    public long length() {
        try {
            return cachedLength();
        } catch (Exception e) {
            return -1;
        }
    }

    // ---------------------------------------------------------------- paths

    // -1 missing, 1 a file, 2 a directory.
    public static int kind(String path) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeKind(path);
        }
        return result;
    }

    // A file; a directory does not count.
    public static boolean exists(String path) {
        return kind(path) == 1;
    }

    public static int fileSize(String path) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSize(path);
        }
        if (result < 0) {
            throw new IOException(path);
        }
        return result;
    }

    // A refused change is a SecurityException, any other failure an
    // IOException whose message is the path.
    private static void judge(int result, String path) throws IOException {
        if (result == REFUSED) {
            throw new SecurityException(path);
        }
        if (result != 0) {
            throw new IOException(path);
        }
    }

    public static void delete(String path) throws IOException {
        delete(path, false);
    }

    // Closes every open file of the path first.
    protected static void delete(String path, boolean forMidlet) throws IOException {
        closeAllFor(path);
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeDelete(path, forMidlet);
        }
        judge(result, path);
    }

    public static void rename(String from, String to) throws IOException {
        rename(from, to, false);
    }

    // Renames or moves; fails when to exists.
    protected static void rename(String from, String to, boolean forMidlet) throws IOException {
        closeAllFor(from);
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeRename(from, to, forMidlet);
        }
        judge(result, from);
    }

    // Puts from in the place of to in one step, replacing it: a file
    // written under a temporary name becomes the real one whole or not at all.
    public static void renameReplacing(String from, String to) throws IOException {
        closeAllFor(from);
        closeAllFor(to);
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeRenameReplacing(from, to);
        }
        judge(result, from);
    }

    public static void mkdir(String path) throws IOException {
        mkdir(path, false);
    }

    protected static void mkdir(String path, boolean forMidlet) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeMkdir(path, forMidlet);
        }
        if (result == REFUSED) {
            throw new SecurityException(path);
        }
        if (result != 0) {
            throw new IOException();
        }
    }

    static void closeAllFor(String path) throws IOException {
        Object[] files = new Object[openFiles.size()];
        openFiles.copyInto(files);
        for (int i = 0; i < files.length; i++) {
            NativeFile file = (NativeFile) files[i];
            if (!file.path.equals(path)) {
                continue;
            }
            if (file.inputStream != null) {
                file.inputStream.close();
            }
            if (file.outputStream != null) {
                file.outputStream.close();
            }
            file.closeNative();
        }
    }

    public static Vector list(String prefix) throws IOException {
        return listEntries(prefix, true);
    }

    // The full paths that begin with prefix; with filesOnly no directories.
    public static Vector listEntries(String prefix, boolean filesOnly) throws IOException {
        int[] state = new int[2];
        char[] name = new char[1024];
        Vector result = new Vector(10, 0);
        int opened = -1;
        while (AsyncNative.step()) {
            opened = nativeListOpen(prefix, state);
        }
        if (opened != 0) {
            throw new IOException(prefix);
        }
        boolean complete = false;
        try {
            for (;;) {
                int n = -1;
                while (AsyncNative.step()) {
                    n = nativeListNext(prefix, state, name);
                }
                if (n < 0) {
                    throw new IOException(prefix);
                }
                if (n == 0) {
                    break;
                }
                String entry = new String(name, 0, n);
                if (!entry.startsWith(prefix)) {
                    continue;
                }
                if (filesOnly && entry.indexOf('/', prefix.length()) >= 0) {
                    continue;
                }
                result.addElement(entry);
            }
            complete = true;
        } finally {
            int closed = -1;
            while (AsyncNative.step()) {
                closed = nativeListClose(state);
            }
            if (complete && closed != 0) {
                throw new IOException(prefix);
            }
        }
        return result;
    }

    // The volume's size, at most the storage quota.
    public static long totalSize(String path) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeTotalSize(path);
        }
        if (result < 0) {
            throw new IOException(path);
        }
        return result;
    }

    // The quota less what the path's directory and those below it hold.
    public static long freeSpace(String path) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeFreeQuota(path);
        }
        if (result < 0) {
            throw new IOException(path);
        }
        return result;
    }

    public static long usedSize(String path) throws IOException {
        return totalSize(path) - freeSpace(path);
    }

    // -1 on failure.
    public static long directorySize(String path, boolean recursive) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeDirectorySize(path, recursive);
        }
        return result;
    }

    // Milliseconds since 1970 of the last write; 0 when unknown.
    public static long lastModified(String path) {
        long result = -1;
        while (AsyncNative.step()) {
            result = nativeLastModified(path);
        }
        return result < 0 ? 0 : result;
    }

    public static boolean isHidden(String path) {
        int kind = kind(path);
        if (kind != 1 && kind != 2) {
            return false;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeIsHidden(path);
        }
        return result == 0;
    }

    public static boolean canWrite(String path) {
        int kind = kind(path);
        if (kind != 1 && kind != 2) {
            return false;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeCanWrite(path);
        }
        return result == 0;
    }

    public static boolean canRead(String path) {
        if (kind(path) == -1) {
            return false;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeCanRead(path);
        }
        return result == 0;
    }

    // 0 done, -1 failed, REFUSED for a MIDlet's change of a closed folder.
    public static int setHidden(String path, boolean hidden) {
        return setHidden(path, hidden, false);
    }

    protected static int setHidden(String path, boolean hidden, boolean forMidlet) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSetHidden(path, hidden, forMidlet);
        }
        return result;
    }

    public static int setWritable(String path, boolean writable) {
        return setWritable(path, writable, false);
    }

    protected static int setWritable(String path, boolean writable, boolean forMidlet) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSetWritable(path, writable, forMidlet);
        }
        return result;
    }

    public static int setReadable(String path, boolean readable) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSetReadable(path, readable);
        }
        return result;
    }

    public static boolean isLegalName(String name, int mode) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeCheckName(name, mode);
        }
        return result == 0;
    }

    // 0 no access (the installed suites' storage), 3 read and write.
    public static int accessOf(String path) {
        int result = 0;
        while (AsyncNative.step()) {
            result = nativeAccessMode(path);
        }
        return result;
    }

    // True when path, its links followed, is directory or lies below it.
    public static boolean staysBelow(String path, String directory) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeStaysBelow(path, directory);
        }
        return result == 0;
    }

    // A stream over an existing file, which stays open while the stream
    // is; null when the path is not a file.
    public static BinaryInputStream openInputStream(String path, int mode) throws IOException {
        if (!exists(path)) {
            return null;
        }
        NativeFile file = open(path, mode);
        try {
            FileInputStreamImpl stream = file.getInputStream();
            file.release();
            return stream;
        } catch (IOException e) {
            file.release();
            throw e;
        } catch (RuntimeException e) {
            file.release();
            throw e;
        }
    }

    public static BinaryOutputStream openOutputStream(String path, int mode) throws IOException {
        NativeFile file = open(path, mode);
        try {
            FileOutputStreamImpl stream = file.getOutputStream();
            file.release();
            return stream;
        } catch (IOException e) {
            file.release();
            throw e;
        } catch (RuntimeException e) {
            file.release();
            throw e;
        }
    }

    // ---------------------------------------------------------------- natives

    private native int nativeOpen(int mode);

    private static native int nativeRead(int handle, byte[] buffer, int offset, int count);

    private static native int nativeWrite(int handle, byte[] buffer, int offset, int count);

    private static native int nativeClose(int handle);

    private static native int nativeTruncate(int handle, int length);

    private static native int nativeSeek(int handle, int position);

    private static native int nativeFlush(int handle);

    private static native int nativeSize(String path);

    private static native int nativeKind(String path);

    private static native int nativeDelete(String path, boolean forMidlet);

    private static native int nativeRename(String from, String to, boolean forMidlet);

    private static native int nativeRenameReplacing(String from, String to);

    private static native int nativeMkdir(String path, boolean forMidlet);

    private static native int nativeListOpen(String prefix, int[] state);

    private static native int nativeListNext(String prefix, int[] state, char[] name);

    private static native int nativeListClose(int[] state);

    private static native int nativeTotalSize(String path);

    private static native int nativeFreeQuota(String path);

    private static native int nativeDirectorySize(String path, boolean recursive);

    private static native long nativeLastModified(String path);

    private static native int nativeSetHidden(String path, boolean flag, boolean forMidlet);

    private static native int nativeSetWritable(String path, boolean flag, boolean forMidlet);

    private static native int nativeSetReadable(String path, boolean flag);

    private static native int nativeIsHidden(String path);

    private static native int nativeCanWrite(String path);

    private static native int nativeCanRead(String path);

    private static native int nativeCheckName(String name, int mode);

    private static native int nativeAccessMode(String path);

    private static native int nativeStaysBelow(String path, String directory);
}
