package com.vylo.ams;

import com.vylo.util.I18nText;

// The texts of installation failures by reason: the English message the
// console shows (quoted as installers have always printed it, misspellings
// included), the localized text of the screens with the hint line below
// it, and the status report a failure sends.
public final class InstallErrors {
    private static final int LAST_REASON = 101;
    // Text id meaning "the exception's own message".
    private static final int OWN_MESSAGE = 0;
    private static final int NO_HINT = 0;
    private static final int HINT_RETRY = 387;
    private static final int HINT_CONTACT = 388;

    private static final String AUTHENTICATING = "Error authenticating the application suite";
    private static final String MISSING = "A required attribute is missing";
    private static final String MISMATCH = "An attribute in the JAR manifest does not match the one in the JAD";
    private static final String FORMAT = "A key or value is not in the proper format";
    private static final String CONFIRM = "Install requires user confirmation. (use -force)";

    private static final String[] english = new String[LAST_REASON + 1];
    private static final int[] textIds = new int[LAST_REASON + 1];
    private static final int[] hints = new int[LAST_REASON + 1];

    static {
        for (int r = 0; r <= LAST_REASON; r++) {
            hints[r] = HINT_CONTACT;
        }
        set(1, "JAD server not found", 72, HINT_RETRY);
        set(2, "JAD not found", 72, HINT_RETRY);
        int[] authentication = {3, 6, 10, 12, 23, 24};
        for (int i = 0; i < authentication.length; i++) {
            set(authentication[i], AUTHENTICATING, OWN_MESSAGE, HINT_CONTACT);
        }
        hints[12] = HINT_RETRY;
        set(4, MISSING, 64, HINT_CONTACT);
        set(5, AUTHENTICATING, 87, HINT_CONTACT);
        set(7, AUTHENTICATING, 87, HINT_CONTACT);
        set(8, AUTHENTICATING, 90, HINT_CONTACT);
        set(9, AUTHENTICATING, 90, HINT_CONTACT);
        set(11, AUTHENTICATING, 87, HINT_CONTACT);
        set(13, MISSING, 64, HINT_CONTACT);
        set(14, MISSING, 64, HINT_CONTACT);
        set(15, MISSING, 64, HINT_CONTACT);
        set(16, AUTHENTICATING, 74, HINT_CONTACT);
        set(17, "The application is an older version of one that is already installed", 68, HINT_CONTACT);
        set(18, MISSING, 64, HINT_CONTACT);
        set(19, "JAR server not found", 73, HINT_RETRY);
        set(20, "JAR not found", 73, HINT_RETRY);
        set(21, MISSING, 64, HINT_CONTACT);
        set(22, MISSING, 64, HINT_CONTACT);
        set(25, MISMATCH, 67, HINT_CONTACT);
        set(26, MISMATCH, 67, HINT_CONTACT);
        set(27, MISMATCH, 67, HINT_CONTACT);
        set(28, FORMAT, 74, HINT_CONTACT);
        set(29, FORMAT, 74, HINT_CONTACT);
        set(30, "There is insufficient storage to install this suite", 75, NO_HINT);
        set(31, "The Jar downloaded was not the size in the JAD", 67, HINT_CONTACT);
        set(32, "The application is a newer version of one that is already installed", 69, NO_HINT);
        set(33, "Authentication required or failed", OWN_MESSAGE, HINT_RETRY);
        set(34, "The JAD to be installed is for an existing suite, but not from the same domain as the existing one.",
                79, NO_HINT);
        set(35, "Cannot authenticate with the server, unsupported scheme", 80, HINT_RETRY);
        set(36, "JAR is corrupt", 78, HINT_RETRY);
        set(37, "JAD did not have the correct media type, it had ", 77, HINT_RETRY);
        set(38, "JAR did not have the correct media type, it had ", 76, HINT_RETRY);
        set(39, "This version of the application is already installed", 70, NO_HINT);
        set(40, "Either the configuration or profile is not supported.", 81, NO_HINT);
        set(41, MISSING, 64, HINT_CONTACT);
        set(42, MISSING, 64, HINT_CONTACT);
        set(80, MISSING, 64, HINT_CONTACT);
        set(43, "Missing JAD file URL.", OWN_MESSAGE, HINT_CONTACT);
        set(44, CONFIRM, 91, NO_HINT);
        set(45, "Unsupported content encoding.", 125, HINT_RETRY);
        set(46, null, 72, HINT_CONTACT);
        set(47, null, 73, HINT_CONTACT);
        set(48, null, 83, NO_HINT);
        set(49, null, 74, HINT_CONTACT);
        set(50, null, 84, HINT_CONTACT);
        set(51, null, 74, HINT_CONTACT);
        set(52, null, 143, HINT_RETRY);
        set(53, MISMATCH, 67, HINT_CONTACT);
        set(54, null, 615, NO_HINT);
        set(55, null, 615, NO_HINT);
        set(56, null, 89, HINT_CONTACT);
        set(57, null, 88, HINT_CONTACT);
        set(58, null, 86, HINT_RETRY);
        set(59, "The application is not signed, so cannot replace the currently installed suite", 71, HINT_CONTACT);
        set(60, CONFIRM, 91, NO_HINT);
        set(61, null, 265, NO_HINT);
        set(66, null, 308, NO_HINT);
        set(73, null, 642, NO_HINT);
        set(74, null, 58, NO_HINT);
        set(75, null, 386, HINT_RETRY);
        set(76, "Local JAD file is not found", 404, NO_HINT);
        set(77, "Local JAR file is not found", 405, NO_HINT);
        set(78, "MIDlet-Install-Notify too long", 74, HINT_CONTACT);
        set(79, "MIDlet-Delete-Notify too long", 74, HINT_CONTACT);
        set(89, "HTTP error", 616, HINT_RETRY);
        set(90, "HTTP 403 Forbidden", 615, HINT_RETRY);
        set(92, "Loss of service", OWN_MESSAGE, HINT_RETRY);
        set(98, null, 81, HINT_CONTACT);
        set(99, "The installer has encountered an unexpected error", OWN_MESSAGE, HINT_CONTACT);
        // 100's text depends on its detail (textId below).
        set(100, "There is insufficient storage to download this suite", 639, HINT_CONTACT);
        set(101, null, 126, HINT_CONTACT);
    }

    private InstallErrors() {
    }

    private static void set(int reason, String message, int textId, int hint) {
        english[reason] = message;
        textIds[reason] = textId;
        hints[reason] = hint;
    }

    private static boolean known(int reason) {
        return reason >= 1 && reason <= LAST_REASON;
    }

    public static String message(InstallException e) {
        int r = e.reason;
        if (!known(r) || english[r] == null) {
            return e.getMessage();
        }
        if (r == 37 || r == 38) {
            return english[r] + e.detail;
        }
        return english[r];
    }

    // The console's words for a failure: the English message, or where the
    // table has none the screen's text naming the suite; then the detail in
    // brackets, unless the text shows it already or the failure is a
    // question (its details are versions and prompts, not faults).
    public static String consoleMessage(InstallException e, String suiteName) {
        int r = e.reason;
        int id = textId(e);
        String text;
        boolean detailShown;
        if (known(r) && english[r] != null) {
            text = message(e);
            detailShown = r == 37 || r == 38;
        } else if (id != OWN_MESSAGE) {
            String name = suiteName != null ? suiteName : "The suite";
            text = I18nText.textArgs(id, new String[] {name, null, e.detail, e.detail2});
            detailShown = I18nText.text(id).indexOf("%3") >= 0;
        } else {
            text = e.getMessage();
            detailShown = false;
        }
        boolean question = r == 17 || r == 32 || r == 34 || r == 39 || r == 44 || r == 60;
        if (e.detail != null && !detailShown && !question) {
            text = text + " (" + e.detail + ")";
        }
        return text;
    }

    // The text id localizedMessage shows, 0 for the exception's own message.
    public static int textId(InstallException e) {
        int r = e.reason;
        if (!known(r)) {
            return OWN_MESSAGE;
        }
        if (r == 100 && e.detail == null) {
            return 640;
        }
        return textIds[r];
    }

    // The text id of the hint line, 0 for none.
    public static int hintId(InstallException e) {
        return known(e.reason) ? hints[e.reason] : HINT_CONTACT;
    }

    // %1 the suite name, %2 text2, %3 and %4 the exception's details.
    public static String localizedMessage(InstallException e, String text1, String text2, boolean withCode) {
        int id = textId(e);
        StringBuffer out = new StringBuffer();
        if (id == OWN_MESSAGE) {
            out.append(e.getMessage());
        } else {
            out.append(I18nText.textArgs(id, new String[] {text1, text2, e.detail, e.detail2}));
        }
        if (withCode) {
            out.append(" - ").append(e.reason);
        }
        int hint = hintId(e);
        if (hint != NO_HINT) {
            out.append('\n').append(I18nText.text(hint));
        }
        return out.toString();
    }

    // The status report index of a failure (InstallNotification.statusText);
    // 0, no report, for the reasons reported where they are thrown.
    public static int statusFor(InstallException e) {
        switch (e.reason) {
            case 19:
            case 20:
            case 38:
                return 7;
            case 31:
                return 4;
            case 89:
                return 13;
            case 90:
                return 14;
            default:
                return 0;
        }
    }
}
