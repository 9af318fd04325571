package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

// A MIDlet suite. Here only its attributes as kept in suite.utf beside its
// other files: key and value of every pair as two writeUTF strings, in
// table order, with no header and no count.
public class Suite {
    public static final String ATTRIBUTES_FILE = "suite.utf";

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
