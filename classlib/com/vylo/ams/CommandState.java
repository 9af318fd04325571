package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The one command a run of the manager carries out, with what it needs and
// the command of the next run. It comes from the command line or from the
// restart record the previous run saved, and goes back there before a
// restarting exit. The credentials and the per-run flags never reach the
// record.
public class CommandState {
    public static final boolean printErrors = true;

    public int status;
    public int command;
    public int nextCommand;
    public boolean force;
    public String url;
    public String userName;
    public String password;
    public String originalJadUrl;
    public boolean hidden;
    public String storageName;
    public boolean runOnce;
    public boolean reinstall;
    public String descriptorPath;
    public String midletName;
    public int midletNumber;
    public String midletClassName;
    public boolean select;
    public boolean viewPreinstalled;
    public boolean splashToggle;
    public boolean manage;
    public String jarPath;
    public String preinstallDir;
    public boolean dontDelete;
    public SuiteEntry folder;
    public int managerIndex;
    public String domain;
    public String tckUrl;
    public boolean sessionPushGrant;
    public boolean nextSessionPushGrant;
    public String reservedText;
    public boolean allowSpawn;
    public int reservedNumber;
    public String renameTarget;
    public boolean memInstall;
    public String message;
    public boolean memExec;

    public CommandState() {
    }

    // ---------------------------------------------------------------- command line

    public void parseCommandLine(String[] args) {
        boolean ginstall = false;
        String suiteName = null;
        String vendor = null;
        for (int i = 0; i < args.length; i++) {
            String option = args[i];
            String arg = i + 1 < args.length ? args[i + 1] : null;
            if (option.equals("-transient")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 19;
                url = arg;
                force = true;
                runOnce = true;
                i++;
            } else if (option.equals("-installrun")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 8;
                url = arg;
                i++;
            } else if (option.equals("-original-jad-url")) {
                if (lacking(option, arg)) {
                    continue;
                }
                originalJadUrl = arg;
                i++;
            } else if (option.equals("-jar")) {
                if (lacking(option, arg)) {
                    continue;
                }
                jarPath = arg;
                i++;
            } else if (option.equals("-ginstall")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 9;
                url = arg;
                ginstall = true;
                i++;
            } else if (option.equals("-ginstallrun")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 19;
                url = arg;
                i++;
            } else if (option.equals("-select")) {
                command = 7;
                select = true;
                status = 1;
            } else if (option.equals("-linstall")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 10;
                jarPath = arg;
                i++;
            } else if (option.equals("-descriptor")) {
                if (lacking(option, arg)) {
                    continue;
                }
                descriptorPath = arg;
                i++;
            } else if (option.equals("-install")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 5;
                url = arg;
                i++;
            } else if (option.equals("-username")) {
                if (lacking(option, arg)) {
                    continue;
                }
                userName = arg;
                i++;
            } else if (option.equals("-password")) {
                if (lacking(option, arg)) {
                    continue;
                }
                password = arg;
                i++;
            } else if (option.equals("-preinstall")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 11;
                preinstallDir = arg.startsWith("file:///") ? arg.substring(8) : arg;
                i++;
            } else if (option.equals("-dontdelete")) {
                dontDelete = true;
            } else if (option.equals("-force")) {
                force = true;
            } else if (option.equals("-run")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 13;
                // An option in its place is read as the next option; a
                // negative number is no option but a suite that is not there.
                if (!arg.startsWith("-") || isNegativeNumber(arg)) {
                    int n = decimal(arg);
                    storageName = n >= 0 ? SuiteRegistry.storageName(n) : arg;
                    i++;
                }
            } else if (option.equals("-suiteName")) {
                if (lacking(option, arg)) {
                    continue;
                }
                suiteName = arg;
                i++;
            } else if (option.equals("-vendor")) {
                if (lacking(option, arg)) {
                    continue;
                }
                vendor = arg;
                i++;
            } else if (option.equals("-midletNum")) {
                if (lacking(option, arg)) {
                    continue;
                }
                int n = decimal(arg);
                if (n >= 0) {
                    midletNumber = n;
                }
                i++;
            } else if (option.equals("-viewFolder")) {
                if (lacking(option, arg)) {
                    continue;
                }
                folder = viewFolder(arg);
                i++;
            } else if (option.equals("-viewPreinstalled")) {
                viewPreinstalled = true;
            } else if (option.equals("-remove")) {
                if (lacking(option, arg)) {
                    continue;
                }
                command = 6;
                storageName = arg;
                i++;
            } else if (option.equals("-list")) {
                command = 2;
            } else if (option.equals("-storageNames")) {
                command = 3;
            } else if (option.equals("-rename")) {
                if (lacking(option, i + 2 < args.length ? arg : null)) {
                    continue;
                }
                command = 4;
                renameTarget = arg;
                midletName = args[i + 2];
                i += 2;
            } else if (option.equals("-domain")) {
                if (!BuildSettings.testRunner()) {
                    // Only the test runner may hand a suite another domain.
                    if (printErrors) {
                        System.out.println("Error: command line option " + option + " is not available in this build");
                    }
                    if (arg != null) {
                        i++;
                    }
                    continue;
                }
                if (lacking(option, arg)) {
                    continue;
                }
                domain = arg;
                i++;
            } else if (option.equals("-manage")) {
                manage = true;
            } else if (option.equals("-hidden")) {
                hidden = true;
            } else if (option.equals("-idle")) {
                command = 1;
                nextCommand = 1;
            } else if (option.equals("-memInstall")) {
                memInstall = true;
            } else if (option.equals("-memExec")) {
                memExec = true;
            }
        }
        if (preinstallDir != null && ginstall) {
            command = 11;
            nextCommand = 9;
        }
        if (vendor != null) {
            storageName = TaskManager.suiteStorageName(vendor, suiteName);
        }
    }

    // True, after the error, when the option is the last argument.
    private static boolean lacking(String option, String arg) {
        if (arg != null) {
            return false;
        }
        if (printErrors) {
            System.out.println("Error: command line option " + option + " lacking mandatory argument");
        }
        CommandState state = Main.commandState;
        if (state != null) {
            state.status = -1;
            state.command = 1;
        }
        return true;
    }

    // "-" and decimal digits: "-5" after "-run" is no option.
    private static boolean isNegativeNumber(String text) {
        int n = text.length();
        for (int i = 1; i < n; i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return n > 1 && text.charAt(0) == '-';
    }

    // The value of a text of decimal digits only, else -1.
    static int decimal(String text) {
        int n = text.length();
        if (n == 0 || n > 9) {
            return -1;
        }
        for (int i = 0; i < n; i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                return -1;
            }
        }
        return Integer.parseInt(text);
    }

    private static SuiteEntry viewFolder(String arg) {
        if (SuiteRegistry.root == null) {
            return null;
        }
        int n = decimal(arg);
        SuiteEntry f = n >= 0 ? SuiteRegistry.findFolderByNameId(n) : null;
        return f != null ? f : SuiteRegistry.findFolderByName(arg);
    }

    // The install of url that this command asks for, with the command line's
    // options; a JAR path given for it is used once.
    public InstallRequest installRequest(String url, int flags) {
        InstallRequest request = new InstallRequest(url, force, flags);
        request.hidden = hidden;
        request.measureMemory = memInstall;
        request.userName = userName;
        request.password = password;
        if (jarPath != null) {
            request.jarUrl = jarPath;
            jarPath = null;
        }
        return request;
    }

    // ---------------------------------------------------------------- restart record

    public void save(OutputStream stream) throws IOException {
        DataOutputStream out = new DataOutputStream(stream);
        out.writeInt(0);
        out.writeInt(status);
        out.writeInt(nextCommand);
        out.writeBoolean(force);
        writeOptional(out, url);
        writeOptional(out, originalJadUrl);
        writeOptional(out, storageName);
        out.writeBoolean(runOnce);
        out.writeBoolean(reinstall);
        writeOptional(out, descriptorPath);
        writeOptional(out, midletName);
        out.writeInt(midletNumber);
        writeOptional(out, midletClassName);
        out.writeBoolean(select);
        out.writeBoolean(viewPreinstalled);
        out.writeBoolean(splashToggle);
        out.writeBoolean(manage);
        writeOptional(out, jarPath);
        writeOptional(out, folder == null ? null : folder.name);
        out.writeInt(managerIndex);
        writeOptional(out, domain);
        writeOptional(out, tckUrl);
        out.writeBoolean(nextSessionPushGrant);
        writeOptional(out, reservedText);
        out.writeBoolean(allowSpawn);
        out.writeInt(reservedNumber);
        writeOptional(out, message);
        out.writeBoolean(memExec);
        out.flush();
    }

    // The previous run's nextCommand becomes this run's command, and its
    // session grant the grant of this session.
    public void load(InputStream stream) throws IOException {
        DataInputStream in = new DataInputStream(stream);
        in.readInt();
        status = in.readInt();
        command = in.readInt();
        force = in.readBoolean();
        url = readOptional(in);
        originalJadUrl = readOptional(in);
        storageName = readOptional(in);
        runOnce = in.readBoolean();
        reinstall = in.readBoolean();
        descriptorPath = readOptional(in);
        midletName = readOptional(in);
        midletNumber = in.readInt();
        midletClassName = readOptional(in);
        select = in.readBoolean();
        viewPreinstalled = in.readBoolean();
        splashToggle = in.readBoolean();
        manage = in.readBoolean();
        jarPath = readOptional(in);
        String folderName = readOptional(in);
        folder = folderName == null || SuiteRegistry.root == null ? null : SuiteRegistry.findFolderByName(folderName);
        managerIndex = in.readInt();
        String savedDomain = readOptional(in);
        // Kept in the record's layout, honoured only where the option exists.
        domain = BuildSettings.testRunner() ? savedDomain : null;
        String savedTckUrl = readOptional(in);
        tckUrl = BuildSettings.testRunner() ? savedTckUrl : null;
        sessionPushGrant = in.readBoolean();
        reservedText = readOptional(in);
        allowSpawn = in.readBoolean();
        reservedNumber = in.readInt();
        message = readOptional(in);
        memExec = in.readBoolean();
    }

    private static void writeOptional(DataOutputStream out, String s) throws IOException {
        out.writeBoolean(s != null);
        if (s != null) {
            out.writeUTF(s);
        }
    }

    private static String readOptional(DataInputStream in) throws IOException {
        return in.readBoolean() ? in.readUTF() : null;
    }

    // ---------------------------------------------------------------- MIDlet choice

    public SuiteEntry selectMidlet(SuiteEntry suite) {
        if (midletNumber > 0) {
            return SuiteRegistry.childAt(suite, midletNumber);
        }
        if (midletClassName != null) {
            return SuiteRegistry.childByClass(suite, midletClassName);
        }
        if (midletName != null) {
            return SuiteRegistry.childByName(suite, midletName);
        }
        return suite.firstChild;
    }
}
