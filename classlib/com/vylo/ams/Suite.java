package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

import com.vylo.security.PermissionSet;

// A MIDlet suite: its attributes, storage name and path, and trust. An
// installed suite keeps its attributes in suite.utf beside its other files:
// key and value of every pair as two writeUTF strings, in table order, with
// no header and no count.
public class Suite {
    public static final String ATTRIBUTES_FILE = "suite.utf";

    public JadProperties attributes;
    // The MIDlet class to run; null: the class of "MIDlet-1".
    public String mainClass;
    public String storageName;
    public String storagePath;
    // Created on first use.
    public PermissionSet permissionSet;
    public boolean trusted;

    protected Suite() {
    }

    // A suite that is not installed: the manager, or a class named on the
    // command line.
    public Suite(String descriptorPath, String mainClass, String storageName) throws IOException {
        attributes = new JadProperties(false);
        if (descriptorPath != null) {
            java.io.InputStream in = AmsStorage.openInput(descriptorPath);
            try {
                attributes.readDescriptor(in, null);
            } finally {
                AmsStorage.closeQuietly(in);
            }
        }
        java.io.InputStream manifest = Suite.class.getResourceAsStream("/META-INF/MANIFEST.MF");
        if (manifest != null) {
            try {
                attributes.mergeManifest(manifest);
            } finally {
                AmsStorage.closeQuietly(manifest);
            }
        }
        setStorage(storageName);
        this.mainClass = mainClass;
    }

    public void setStorage(String storageName) {
        this.storageName = storageName;
        storagePath = AmsStorage.path(storageName == null ? "" : storageName);
    }

    public String getAttribute(String name) {
        return attributes == null ? null : attributes.getProperty(name);
    }

    public String getMainClassName() {
        if (mainClass != null) {
            return mainClass;
        }
        String[] fields = midletFields(getAttribute("MIDlet-1"));
        return fields == null ? null : fields[2];
    }

    public boolean isTrusted() {
        getPermissionSet();
        return isSigned();
    }

    // A suite that is not installed has no stored answers: the set of the
    // command line's domain.
    public PermissionSet getPermissionSet() {
        if (permissionSet == null) {
            permissionSet = new PermissionSet(commandDomain(), null, null);
        }
        return permissionSet;
    }

    public void setPermissionMode(int group, int mode) {
        getPermissionSet().setGroupMode(group, mode, null);
    }

    // The "-domain" option, or null.
    static String commandDomain() {
        CommandState state = Main.commandState;
        return state == null ? null : state.domain;
    }

    public String getJadUrl() {
        return "None";
    }

    public boolean isSigned() {
        return trusted;
    }

    // Name, icon and class of a "MIDlet-n" value, each trimmed, a missing
    // one null; null for a missing value.
    public static String[] midletFields(String value) {
        if (value == null) {
            return null;
        }
        String[] fields = new String[3];
        int from = 0;
        for (int i = 0; i < 3; i++) {
            int comma = i < 2 ? value.indexOf(',', from) : -1;
            if (comma < 0) {
                fields[i] = value.substring(from).trim();
                break;
            }
            fields[i] = value.substring(from, comma).trim();
            from = comma + 1;
        }
        return fields;
    }

    // The pairs of the suite's suite.utf (storagePath: base directory +
    // storage name); damage ends the reading and the pairs before it stay.
    public static JadProperties loadAttributes(String storagePath) throws IOException {
        JadProperties table = new JadProperties();
        synchronized (table) {
            DataInputStream in = AmsStorage.openDataInput(storagePath + ATTRIBUTES_FILE);
            try {
                for (;;) {
                    String key;
                    String value;
                    try {
                        key = in.readUTF();
                        value = in.readUTF();
                    } catch (IOException endOrDamage) {
                        break;
                    }
                    table.addProperty(key, value);
                }
            } finally {
                AmsStorage.closeQuietly(in);
            }
        }
        return table;
    }

    public static void saveAttributes(JadProperties table, String storagePath) throws IOException {
        synchronized (table) {
            DataOutputStream out = AmsStorage.openDataOutput(storagePath + ATTRIBUTES_FILE);
            try {
                for (int i = 0; i < table.size(); i++) {
                    out.writeUTF(table.getKeyAt(i));
                    out.writeUTF(table.getValueAt(i));
                }
                out.close();
                out = null;
            } finally {
                AmsStorage.closeQuietly(out);
            }
        }
    }
}
