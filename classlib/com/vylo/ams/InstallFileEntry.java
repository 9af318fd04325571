package com.vylo.ams;

// One local file offered for installation: a descriptor or an archive
// found on a storage card or picked on the file install screen.
public class InstallFileEntry {
    public String displayName;
    public String leafName;
    public String path;
    public String extension;
    public String directory;
    public boolean isJad;

    public InstallFileEntry(String path) {
        this.path = path;
        leafName = AmsStorage.fileNameOf(path);
        extension = AmsStorage.extensionOf(leafName);
        displayName = AmsStorage.stripExtension(leafName);
        directory = AmsStorage.parentOf(path) + "/";
        isJad = extension.toLowerCase().equals(".jad");
    }

    public String toString() {
        return "path=" + path + " displayName=" + displayName + " leafName=" + leafName + " dir=" + directory
                + " isJad=" + isJad;
    }
}
