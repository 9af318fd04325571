package com.vylo.security;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.util.Vector;

// "policy.utf" and "dommap.utf" of the security root, read again on each call.
public final class PolicyStore extends SecurityRoots {
    PolicyStore() {
    }

    public static PolicyStore get() {
        return (PolicyStore) instance;
    }

    public DataInputStream openPolicy() throws IOException {
        return new DataInputStream(new ByteArrayInputStream(TrustedCertificates.readPolicyFile()));
    }

    // The trimmed strings that are neither empty nor a "#" comment, in file
    // order: key hash, domain, key hash, domain...
    public String[] readDomainMap() {
        Vector kept = new Vector();
        try {
            DataInputStream in = new DataInputStream(new ByteArrayInputStream(TrustedCertificates.readDomainMap()));
            while (true) {
                String s = in.readUTF().trim();
                if (s.length() > 0 && !s.startsWith("#")) {
                    kept.addElement(s);
                }
            }
        } catch (EOFException e) {
            // the end of the map
        } catch (IOException e) {
            return null;
        }
        String[] strings = new String[kept.size()];
        kept.copyInto(strings);
        return strings;
    }
}
