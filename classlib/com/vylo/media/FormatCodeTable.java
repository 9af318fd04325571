package com.vylo.media;

// Content types and the media format codes the Java players and the native
// players share. A code below 0x80 names a format; 0x80 added marks its
// capture variant.
final class FormatCodeTable {
    static final int TONE = 1;
    static final int MIDI = 2;
    static final int WAV = 3;
    static final int CAPTURE = 0x80;
    static final int VIDEO_CAPTURE = 0x90;
    static final String VIDEO_CAPTURE_TYPE = "video/vnd.quorvale.capture";

    static final String[] TYPES = {
        "audio/x-tone-seq", "audio/midi", "audio/x-midi", "audio/sp-midi", "application/vnd.smaf",
        "application/x-smaf", "audio/x-wav", "audio/amr", "video/mpeg", "audio/amr-wb", "audio/mpeg", "audio/mp3",
        "audio/mpeg3", "image/gif", "audio/qcp", "application/x-pmd", "video/pmd", "video/amc", "audio/evrc",
        "audio/phr", "image/jpeg", "image/png", "image/x-bmp", "image/bmp", "image/bitmap", "image/wbmp",
        "image/bci", "audio/x-m4a", "audio/aac", "audio/aac+", "audio/3gp", "video/3gp", "audio/3gpp", "video/3gpp",
        "audio/3gpp2", "video/3gpp2", "audio/mp4", "video/mp4", "video/h263", "video/x-h263", "audio/imelody",
        "audio/imy", "text/x-imelody", "audio/x-ms-wma", "video/x-ms-wmv", "video/x-ms-asf", "audio/qcelp",
        "audio/vnd.qcelp", "audio/evrc-qcp", "audio/smv-qcp", "audio/x-realaudio", "audio/x-pn-realaudio",
        "audio/x-rn-realaudio", "video/vnd.rn-realvideo"
    };
    static final int[] CODES = {
        1, 2, 2, 2, 7,
        7, 3, 4, 10, 13, 5, 5,
        5, 14, 30, 35, 44, 45, 43,
        36, 38, 39, 40, 40, 40, 41,
        42, 8, 8, 8, 20, 21, 20, 21,
        28, 29, 33, 22, 11, 11, 6,
        6, 6, 25, 26, 27, 30,
        30, 30, 30, 31, 31,
        31, 32
    };

    // Kinds that depend on the locator or need capture: consulted only
    // when the first table has no entry.
    static final String[] SPECIAL_TYPES = {
        "application/x-vscl-barcode", VIDEO_CAPTURE_TYPE, "audio/radio.quorvale.capture", "applicaction/x-url-undecide"
    };
    static final int[] SPECIAL_CODES = {15, VIDEO_CAPTURE, 0x91, 88};

    // The formats this system plays.
    static final int[] SUPPORTED = {TONE, MIDI, WAV};

    private FormatCodeTable() {
    }

    static int find(String[] types, int[] codes, String type) {
        if (type == null) {
            return -1;
        }
        String lower = type.toLowerCase();
        for (int i = 0; i < types.length; i++) {
            if (types[i].equals(lower)) {
                return codes[i];
            }
        }
        return -1;
    }
}
