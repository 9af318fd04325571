package com.vylo.crypto;

// The one exception of the crypto classes: a reason code with a fixed text.
public class CryptoFailure extends Exception {
    public static final int ILLEGAL_USE = 1;
    public static final int ILLEGAL_VALUE = 2;
    public static final int INVALID_INITIALIZATION = 3;
    public static final int NO_SUCH_ALGORITHM = 4;
    public static final int UNINITIALIZED_KEY = 5;
    public static final int ILLEGAL_ENCODING = 6;

    private short reason;

    public CryptoFailure(int reason) {
        this.reason = (short) reason;
    }

    public int getReason() {
        return reason;
    }

    public String getMessage() {
        switch (reason) {
            case ILLEGAL_USE:
                return "Illegal use";
            case ILLEGAL_VALUE:
                return "Illegal value";
            case INVALID_INITIALIZATION:
                return "Invalid initialization";
            case NO_SUCH_ALGORITHM:
                return "No such algorithm";
            case UNINITIALIZED_KEY:
                return "Uninitialized key";
            case ILLEGAL_ENCODING:
                return "Encrypted message illegally encoded";
            default:
                return "";
        }
    }
}
