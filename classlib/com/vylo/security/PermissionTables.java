package com.vylo.security;

// The fixed tables of the permission model.
public class PermissionTables {
    // (root key hash, domain) pairs the root store starts its domain map
    // with. The hashes are build settings; an empty one maps nothing, and
    // none is set by default since no root ships with the runtime.
    public static final String[] builtInRootDomains = {
        RootDomainSettings.TCKTRUSTED_ROOT, "tcktrusted",
        RootDomainSettings.TRUSTED_ROOT, "trusted",
    };

    protected PermissionTables() {
    }
}
