package javax.microedition.io.file;

// Told when a file-system root (a storage card) comes or goes.
public interface FileSystemListener {
    int ROOT_ADDED = 0;
    int ROOT_REMOVED = 1;

    void rootChanged(int state, String rootName);
}
