package com.vylo.ams;

import java.io.IOException;

// A failed installation, or a question the installer puts to the user: the
// reason (see InstallErrors) and up to two details.
public class InstallException extends IOException {
    public int reason;
    // The offending attribute, URL, media type, HTTP status or text.
    public String detail;
    // A second detail: the new version in the version questions.
    public String detail2;

    public InstallException(int reason) {
        this(reason, null, null);
    }

    public InstallException(int reason, String detail) {
        this(reason, detail, null);
    }

    public InstallException(int reason, String detail, String detail2) {
        super("Reason = " + reason);
        this.reason = reason;
        this.detail = detail;
        this.detail2 = detail2;
    }
}
