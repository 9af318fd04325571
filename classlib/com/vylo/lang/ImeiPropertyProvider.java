package com.vylo.lang;

import com.vylo.vm.VM;

// The device-identity property hook, asked last by System.getProperty once
// installed: the keys "imei" and "<prefix>.imei" (any case) name the
// device's identity.
public class ImeiPropertyProvider {
    private static final String KEY = "imei";

    protected ImeiPropertyProvider() {
    }

    // Called by the application manager's start.
    public static void install() {
        VM.setPropertyProvider(new ImeiPropertyProvider());
    }

    public String getProperty(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        if (!isIdentityKey(key)) {
            return null;
        }
        return deviceIdentity();
    }

    // Exactly "imei", or longer than ".imei" and ending with ".imei".
    private static boolean isIdentityKey(String key) {
        int length = key.length();
        if (length == KEY.length()) {
            return key.regionMatches(true, 0, KEY, 0, KEY.length());
        }
        return length > KEY.length() + 1 && key.charAt(length - KEY.length() - 1) == '.'
                && key.regionMatches(true, length - KEY.length(), KEY, 0, KEY.length());
    }

    // The device's identity string, null when the device does not report one.
    protected String deviceIdentity() {
        return identityOfDevice();
    }

    private static native String identityOfDevice();
}
