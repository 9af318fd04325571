package com.vylo.security;

import java.io.DataInputStream;
import java.io.IOException;

// Where the permission policy and the root domain map are read from. The one
// instance is made here, so that loading this class is all it takes.
public abstract class SecurityRoots {
    static final SecurityRoots instance = new PolicyStore();

    // The policy text as a stream of writeUTF strings, one per line.
    public abstract DataInputStream openPolicy() throws IOException;

    // The domain map's strings, comments and blanks left out, or null.
    public abstract String[] readDomainMap();
}
