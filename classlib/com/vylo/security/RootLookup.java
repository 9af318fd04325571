package com.vylo.security;

import java.util.Vector;

// Where chain verification finds trusted roots: the store answers with the
// root certificates whose subject text is the given issuer text.
public interface RootLookup {
    // X509Certificate elements in the store's order; empty when none match.
    Vector findByIssuer(String issuer);
}
