package com.vylo.file;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Vector;

import javax.microedition.io.Connection;
import javax.microedition.io.file.ConnectionClosedException;
import javax.microedition.io.file.FileConnection;
import javax.microedition.io.file.IllegalModeException;

import com.vylo.io.FileOutputStreamImpl;
import com.vylo.io.NativeFile;
import com.vylo.io.ProtocolHandler;
import com.vylo.util.StringUtil;

// The "file" scheme: one file or directory of a root, named by a URL path
// (root name first, no %-escapes; a directory's ends in "/") and reached
// through its real path. Every real path, links followed, must stay below
// its root's: a link or a name that leads out is refused like a path
// outside every root.
public final class FileConnectionImpl extends NativeFile implements FileConnection, ProtocolHandler {
    private static final int READ = 1;
    private static final int WRITE = 2;
    private static final String KEPT = "-_.!~*'()/:";
    private static final String HEX = "0123456789ABCDEF";

    private String host;
    private String urlPath;
    private String parentRealPath;
    private String parentUrlPath;
    private String name;
    private int access;
    // The real path of the root the connection lies in.
    private String rootPath;

    public FileConnectionImpl() {
    }

    // ---------------------------------------------------------------- opening

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        if (rootPath == null) {
            checkName(rest, mode);
        }
        // the real path the checks settled on
        initialize(path, mode);
        return this;
    }

    // Every check a name meets before the connection opens: its form, its
    // root, its place below the root and the access the mode needs. The
    // caller's permission question comes after these, so nobody is asked
    // about a name that is refused anyway.
    public void checkName(String rest, int mode) throws IOException {
        String text = StringUtil.unescapeURI(rest);
        if (!text.startsWith("//")) {
            throw new IllegalArgumentException();
        }
        String path;
        if (text.startsWith("///")) {
            host = "";
            path = text.substring(3);
        } else if (text.length() > 12 && text.substring(2, 12).equalsIgnoreCase("localhost/")) {
            host = "localhost";
            path = text.substring(12);
        } else if (text.startsWith("//127.0.0.1/")) {
            host = "127.0.0.1";
            path = text.substring(12);
        } else {
            throw new IOException();
        }
        checkDotSegments(path);
        String[] root = FileSystemRegistryImpl.getInstance().rootOf(path);
        String realPath = root[1] + path.substring(root[0].length());
        int kind = NativeFile.kind(realPath);
        if (kind == 2 && !path.endsWith("/")) {
            path += "/";
            realPath += "/";
        } else if (kind == 1 && path.endsWith("/")) {
            path = path.substring(0, path.length() - 1);
            realPath = realPath.substring(0, realPath.length() - 1);
        }
        if (!NativeFile.isLegalName(realPath, kind)) {
            throw new IllegalArgumentException();
        }
        checkConfined(realPath, root[1]);
        setTarget(path, realPath);
        access = NativeFile.accessOf(realPath);
        if ((access & mode) == 0) {
            throw new SecurityException();
        }
        rootPath = root[1];
        forMidlet = true;
    }

    // Paths are never normalised, so dot segments are refused outright.
    private static void checkDotSegments(String path) {
        if (path.indexOf("/../") >= 0 || path.indexOf("/./") >= 0 || path.startsWith("../") || path.startsWith("./")
                || path.equals("..") || path.equals(".") || path.endsWith("/..") || path.endsWith("/.")) {
            throw new IllegalArgumentException();
        }
    }

    private static void checkConfined(String realPath, String root) {
        if (!NativeFile.staysBelow(realPath, root)) {
            throw new SecurityException();
        }
    }

    private void setTarget(String newUrlPath, String newRealPath) {
        urlPath = newUrlPath;
        parentUrlPath = parentOf(newUrlPath);
        parentRealPath = parentOf(newRealPath);
        name = nameOf(newUrlPath);
        path = newRealPath;
    }

    // Up to and including the last "/" before the final character.
    static String parentOf(String p) {
        if (p.equals("/")) {
            return "";
        }
        int slash = p.lastIndexOf('/', p.length() - 2);
        return slash < 0 ? "" : p.substring(0, slash + 1);
    }

    static String nameOf(String p) {
        if (p.equals("/")) {
            return "/";
        }
        return p.substring(p.lastIndexOf('/', p.length() - 2) + 1);
    }

    // ---------------------------------------------------------------- checks

    private void check(int bit) {
        if ((access & bit) == 0) {
            throw new SecurityException();
        }
        if (!isConnectionOpen()) {
            throw new ConnectionClosedException();
        }
    }

    private void refuseMode(int refused) {
        if (mode == refused) {
            throw new IllegalModeException();
        }
    }

    private int kind() {
        return NativeFile.kind(path);
    }

    // ---------------------------------------------------------------- queries

    public boolean isOpen() {
        return isConnectionOpen();
    }

    public long availableSize() {
        check(READ);
        refuseMode(WRITE);
        try {
            return NativeFile.freeSpace(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public long totalSize() {
        check(READ);
        refuseMode(WRITE);
        try {
            return NativeFile.totalSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public long usedSize() {
        check(READ);
        refuseMode(WRITE);
        try {
            return NativeFile.usedSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public boolean canRead() {
        check(READ);
        refuseMode(WRITE);
        return NativeFile.canRead(path);
    }

    public boolean canWrite() {
        check(READ);
        refuseMode(WRITE);
        return NativeFile.canWrite(path);
    }

    public boolean isHidden() {
        check(READ);
        refuseMode(WRITE);
        return NativeFile.isHidden(path);
    }

    public boolean exists() {
        check(READ);
        refuseMode(WRITE);
        int kind = kind();
        return kind == 1 || kind == 2;
    }

    public boolean isDirectory() {
        check(READ);
        refuseMode(WRITE);
        return kind() == 2;
    }

    public long lastModified() {
        check(READ);
        refuseMode(WRITE);
        return NativeFile.lastModified(path);
    }

    public long fileSize() throws IOException {
        check(READ);
        if (kind() == 2) {
            throw new IOException();
        }
        refuseMode(WRITE);
        try {
            return NativeFile.fileSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public long directorySize(boolean includeSubDirs) throws IOException {
        check(READ);
        int kind = kind();
        if (kind == 1) {
            throw new IOException();
        }
        if (kind == -1) {
            return -1;
        }
        refuseMode(WRITE);
        long size = NativeFile.directorySize(path, includeSubDirs);
        if (size < 0) {
            throw new IOException(path);
        }
        return size;
    }

    // ---------------------------------------------------------------- listing

    public Enumeration list() throws IOException {
        check(READ);
        checkListable();
        return listing(null, false);
    }

    public Enumeration list(String filter, boolean includeHidden) throws IOException {
        check(READ);
        checkListable();
        filter = StringUtil.unescapeURI(filter);
        checkDotSegments(filter);
        if (!NativeFile.isLegalName(filter, 3) || filter.indexOf('/') >= 0) {
            throw new IllegalArgumentException();
        }
        return listing(new FileNameFilter(filter), includeHidden);
    }

    private void checkListable() throws IOException {
        int kind = kind();
        if (kind == 1 || kind == -1) {
            throw new IOException();
        }
        refuseMode(WRITE);
    }

    private Enumeration listing(FileNameFilter filter, boolean includeHidden) throws IOException {
        Vector entries = NativeFile.listEntries(path, false);
        Vector names = new Vector(10);
        for (int i = 0; i < entries.size(); i++) {
            String entry = (String) entries.elementAt(i);
            if (!includeHidden && NativeFile.isHidden(entry)) {
                continue;
            }
            // A link that leads out of the root is not the root's entry.
            if (!NativeFile.staysBelow(entry, rootPath)) {
                continue;
            }
            String entryName = entry.substring(path.length());
            if (filter == null || filter.matches(entryName)) {
                names.addElement(entryName);
            }
        }
        return names.elements();
    }

    // ---------------------------------------------------------------- changes

    public void create() throws IOException {
        check(WRITE);
        refuseMode(READ);
        int kind = kind();
        if (kind == 1 || kind == 2 || path.endsWith("/") || NativeFile.kind(parentRealPath) != 2) {
            throw new IOException();
        }
        openNative();
        closeNative();
    }

    public void mkdir() throws IOException {
        check(WRITE);
        int kind = kind();
        if (kind == 1 || kind == 2) {
            throw new IOException();
        }
        refuseMode(READ);
        if (NativeFile.kind(parentRealPath) != 2) {
            throw new IOException();
        }
        if (!urlPath.endsWith("/")) {
            urlPath += "/";
            path += "/";
            name += "/";
        }
        mkdir(path, true);
    }

    // The file's own streams go first: POSIX would unlink a file still
    // open, and writes would then land in a file nobody can reach.
    public void delete() throws IOException {
        check(WRITE);
        refuseMode(READ);
        int kind = kind();
        if (kind != 1 && kind != 2) {
            throw new IOException();
        }
        closeStreams();
        closeNative();
        delete(path, true);
    }

    public void rename(String newName) throws IOException {
        check(WRITE);
        refuseMode(READ);
        newName = StringUtil.unescapeURI(newName);
        checkDotSegments(newName);
        int kind = kind();
        if (!NativeFile.isLegalName(newName, kind)) {
            throw new IOException();
        }
        int slash = newName.indexOf('/');
        if (slash >= 0 && slash != newName.length() - 1) {
            throw new IllegalArgumentException();
        }
        if (kind != 1 && kind != 2 || kind == 1 && newName.endsWith("/")) {
            throw new IOException();
        }
        if (kind == 2 && !newName.endsWith("/")) {
            newName += "/";
        }
        String newUrlPath = parentUrlPath + newName;
        String[] root = FileSystemRegistryImpl.getInstance().rootOf(newUrlPath);
        String newRealPath = root[1] + newUrlPath.substring(root[0].length());
        checkConfined(newRealPath, root[1]);
        rename(path, newRealPath, true);
        urlPath = newUrlPath;
        name = newName;
        path = newRealPath;
        rootPath = root[1];
    }

    public void truncate(long byteOffset) throws IOException {
        check(WRITE);
        refuseMode(READ);
        int kind = kind();
        if (kind == 2 || kind == -1) {
            throw new IOException();
        }
        if (byteOffset < 0) {
            throw new IllegalArgumentException();
        }
        openNative();
        // At or beyond the length the file stays as it is.
        super.truncate((int) Math.min(byteOffset, Integer.MAX_VALUE));
    }

    public void setHidden(boolean hidden) throws IOException {
        checkFlagChange();
        changed(setHidden(path, hidden, true));
    }

    public void setReadable(boolean readable) throws IOException {
        checkFlagChange();
        if (NativeFile.setReadable(path, readable) < 0) {
            throw new IOException();
        }
    }

    public void setWritable(boolean writable) throws IOException {
        checkFlagChange();
        changed(setWritable(path, writable, true));
    }

    private void changed(int result) throws IOException {
        if (result == REFUSED) {
            throw new SecurityException();
        }
        if (result < 0) {
            throw new IOException();
        }
    }

    private void checkFlagChange() throws IOException {
        check(WRITE);
        int kind = kind();
        if (kind != 1 && kind != 2) {
            throw new IOException();
        }
        refuseMode(READ);
    }

    public void setFileConnection(String fileName) throws IOException {
        if (!isConnectionOpen()) {
            throw new ConnectionClosedException();
        }
        if (fileName == null) {
            throw new NullPointerException();
        }
        if (kind() != 2) {
            throw new IOException();
        }
        String newUrlPath;
        if (fileName.equals("..")) {
            if (parentUrlPath.length() == 0) {
                throw new IOException();
            }
            newUrlPath = parentUrlPath;
        } else {
            checkDotSegments(fileName);
            if (!NativeFile.isLegalName(fileName, fileName.endsWith("/") ? 2 : 1)) {
                throw new IOException();
            }
            if (!listed(fileName)) {
                throw new IllegalArgumentException();
            }
            int slash = fileName.indexOf('/');
            if (slash >= 0 && slash != fileName.length() - 1) {
                throw new IllegalArgumentException();
            }
            newUrlPath = urlPath + fileName;
        }
        String[] root = FileSystemRegistryImpl.getInstance().rootOf(newUrlPath);
        String newRealPath = root[1] + newUrlPath.substring(root[0].length());
        checkConfined(newRealPath, root[1]);
        int newAccess = NativeFile.accessOf(newRealPath);
        if ((newAccess & mode) == 0) {
            throw new SecurityException();
        }
        access = newAccess;
        rootPath = root[1];
        setTarget(newUrlPath, newRealPath);
    }

    private boolean listed(String fileName) throws IOException {
        for (Enumeration e = list(); e.hasMoreElements();) {
            if (fileName.equals(e.nextElement())) {
                return true;
            }
        }
        return false;
    }

    // ---------------------------------------------------------------- streams

    public InputStream openInputStream() throws IOException {
        checkStreamable(READ);
        refuseMode(WRITE);
        return getInputStream();
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public OutputStream openOutputStream() throws IOException {
        checkStreamable(WRITE);
        refuseMode(READ);
        return getOutputStream();
    }

    public OutputStream openOutputStream(long byteOffset) throws IOException {
        if (byteOffset < 0) {
            throw new IllegalArgumentException();
        }
        FileOutputStreamImpl stream = (FileOutputStreamImpl) openOutputStream();
        long length = stream.length();
        stream.setPosition((int) Math.min(byteOffset, length < 0 ? 0 : length));
        return stream;
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    private void checkStreamable(int bit) throws IOException {
        if ((access & bit) == 0) {
            throw new SecurityException();
        }
        if (!isConnectionOpen() || kind() != 1) {
            throw new IOException();
        }
    }

    // ---------------------------------------------------------------- names

    public String getName() {
        return parentUrlPath.length() == 0 ? "" : name;
    }

    public String getPath() {
        return "/" + (parentUrlPath.length() == 0 ? name : parentUrlPath);
    }

    public String getURL() {
        return "file://" + host + "/" + escape(urlPath);
    }

    static String escape(String text) {
        StringBuffer b = new StringBuffer(text.length());
        int i = 0;
        while (i < text.length()) {
            if (kept(text.charAt(i))) {
                b.append(text.charAt(i++));
                continue;
            }
            // A run at once, so that a surrogate pair encodes as one character.
            int end = i;
            while (end < text.length() && !kept(text.charAt(end))) {
                end++;
            }
            byte[] bytes = text.substring(i, end).getBytes();
            for (int j = 0; j < bytes.length; j++) {
                b.append('%').append(HEX.charAt((bytes[j] >> 4) & 15)).append(HEX.charAt(bytes[j] & 15));
            }
            i = end;
        }
        return b.toString();
    }

    private static boolean kept(char c) {
        return c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z' || c >= '0' && c <= '9' || KEPT.indexOf(c) >= 0;
    }
}
