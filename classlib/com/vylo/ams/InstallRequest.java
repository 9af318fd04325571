package com.vylo.ams;

import com.vylo.security.PermissionSet;

// One installation: what the caller asks for, and what the installer's
// steps have found so far.
public class InstallRequest {
    public int flags;
    public String jadUrl;
    public int step;
    public boolean cancelled;
    public boolean committing;
    public InstallException question;
    public String url;
    public String oldJadUrl;
    public String jarUrl;
    public boolean force;
    public byte[] descriptorBytes;
    public String descriptorEncoding;
    public JadProperties descriptor;
    public String userName;
    public String password;
    public String suiteName;
    public String storageName;
    public String verifiedSigner;
    public StringBuffer signatureErrors;
    public Object signerInfo;
    public String signer;
    public String signerIssuer;
    public String signerSerial;
    public String signerAuthority;
    public String rootKeyHash;
    public String rootCertHash;
    public String signingInfo;
    public boolean signed;
    public String domain;
    public PermissionSet permissionSet;
    public String permissions;
    public String tempJarPath;
    public boolean jarOnly;
    public int jarSize;
    public InstallListener listener;
    public SuiteEntry existingEntry;
    public boolean hidden;
    public InstallNotification pendingCancelReport;
    public SuiteEntry targetFolder;
    public SuiteEntry targetRoot;
    public boolean sameSource;
    public boolean measureMemory;
    public boolean keepDownloadedArchive;
    public SuiteEntry result;
    // True when "file:///" URLs name paths of the device (under the
    // runtime's home), as in requests made inside the runtime; false when
    // they name files of the host, as a user gives them. A device-path
    // request never reads the host's files.
    public boolean devicePaths;
    // The installed suite on an update.
    InstalledSuite existingSuite;

    public InstallRequest(String url, boolean force, int flags) {
        this.url = url;
        this.force = force;
        this.flags = flags;
        suiteName = lastSegment(url);
        tempJarPath = AmsStorage.path(Installer.TEMP_NAME);
        jarSize = -1;
    }

    private static String lastSegment(String url) {
        if (url == null) {
            return null;
        }
        int slash = url.lastIndexOf('/');
        return slash < 0 || slash == url.length() - 1 ? url : url.substring(slash + 1);
    }

    // A subclass's own code for a step; true skips the installer's.
    protected boolean handleStep(Installer installer) throws java.io.IOException {
        return false;
    }
}
