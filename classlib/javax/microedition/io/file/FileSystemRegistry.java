package javax.microedition.io.file;

import java.util.Enumeration;

import com.vylo.file.FileSystemRegistryImpl;

// The roots "file:" URLs may reach, and the listeners of their changes.
public class FileSystemRegistry {
    FileSystemRegistry() {
    }

    public static boolean addFileSystemListener(FileSystemListener listener) {
        return FileSystemRegistryImpl.getInstance().addListener(listener);
    }

    public static boolean removeFileSystemListener(FileSystemListener listener) {
        return FileSystemRegistryImpl.getInstance().removeListener(listener);
    }

    public static Enumeration listRoots() {
        return FileSystemRegistryImpl.getInstance().roots();
    }
}
