package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;

// An installation from a descriptor file on the device: the descriptor is
// read and the JAR copied through the manager's storage layer instead of
// downloaded. The JAR is taken from the descriptor's own folder when a file
// there bears the last part of "MIDlet-Jar-URL"; otherwise the installer
// fetches the URL itself.
public class LocalInstallRequest extends InstallRequest {
    private static final String FILE_SCHEME = "file://";

    // The descriptor's folder, ending in "/" or "\".
    public String folder;
    // The JAR found in the folder, null while none is.
    public String localJar;

    public LocalInstallRequest(String folder, String path, boolean noQuestions, int flags) {
        super(fileUrl(path), noQuestions, flags);
        this.folder = folder;
        jadUrl = url;
        devicePaths = true;
    }

    // "file:///" and the device path without its leading separators, so
    // that the URL less "file://" is the path from the root again.
    static String fileUrl(String path) {
        int start = 0;
        while (start < path.length() && (path.charAt(start) == '/' || path.charAt(start) == '\\')) {
            start++;
        }
        return FILE_SCHEME + "/" + path.substring(start);
    }

    private static String pathOf(String fileUrl) {
        return fileUrl.substring(FILE_SCHEME.length());
    }

    protected boolean handleStep(Installer installer) throws IOException {
        switch (step) {
        case 1:
            readDescriptor();
            step = 5;
            return true;
        case 2:
            findLocalJar();
            return false;
        case 3:
            jarSize = copyJar(pathOf(url));
            step = 4;
            return true;
        case 13:
            if (jarOnly) {
                step = 14;
                return true;
            }
            if (localJar == null) {
                return false;
            }
            copyJar(localJar);
            step++;
            return true;
        default:
            return false;
        }
    }

    private void readDescriptor() throws IOException {
        InputStream in = AmsStorage.openInput(pathOf(url));
        try {
            byte[] bytes = new byte[in.available()];
            IOUtil.readFully(in, bytes, 0, bytes.length);
            descriptorBytes = bytes;
            progress();
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    // The URL's last part names a file beside the descriptor only when it
    // is a plain name: "..", a "\" (read as "/") or a control character
    // would reach other files of the device.
    private void findLocalJar() {
        String jar = descriptor == null ? null : descriptor.getProperty("MIDlet-Jar-URL");
        if (jar == null || jar.endsWith("/")) {
            return;
        }
        String leaf = blanksRestored(jar.substring(jar.lastIndexOf('/') + 1));
        if (isPlainFileName(leaf) && NativeFile.exists(folder + leaf)) {
            localJar = folder + leaf;
        }
    }

    // The installer wrote the URL's blanks as "%20"; the file has blanks.
    private static String blanksRestored(String leaf) {
        StringBuffer b = new StringBuffer(leaf.length());
        int from = 0;
        for (int at = leaf.indexOf("%20"); at >= 0; at = leaf.indexOf("%20", from)) {
            b.append(leaf.substring(from, at)).append(' ');
            from = at + 3;
        }
        return b.append(leaf.substring(from)).toString();
    }

    static boolean isPlainFileName(String name) {
        if (name.length() == 0 || name.equals(".") || name.equals("..")) {
            return false;
        }
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
                return false;
            }
        }
        return true;
    }

    // Copied as the download would have stored it, the size checked as a
    // download's is; answers the size.
    private int copyJar(String from) throws IOException {
        int size = NativeFile.fileSize(from);
        if (!jarOnly && jarSize >= 0 && size != jarSize) {
            throw new InstallException(31);
        }
        AmsStorage.copyFile(from, tempJarPath, listener);
        progress();
        return size;
    }

    private void progress() {
        if (listener != null) {
            listener.downloadProgress(100);
        }
    }
}
