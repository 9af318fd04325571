package com.vylo.media;

// The content type of a locator by the end of its text; the first ending
// that matches decides, so ".mp4" is tested after ".m4v" and so on.
final class MediaExtensionTable {
    private static final String[] ENDINGS = {
        ".jts", ".mid", ".midi", ".wav", ".amr", ".awb", ".mmf", ".smaf", ".aac", ".m4a", ".mp3", ".3gp", ".3gpp",
        ".3g2", ".3gp2", ".mpg", ".mpeg", ".gif", ".agif", ".png", ".jpg", ".bmp", ".wbmp", ".bci", ".evrc", ".pmd",
        ".amc", ".m4v", ".mp4", ".mld", ".imy", ".h263", ".wma", ".wmv", ".asf", ".qcp", ".ra", ".ram", ".rpm", ".rv",
        ".rm", ".rmvb"
    };
    private static final String[] TYPES = {
        "audio/x-tone-seq", "audio/midi", "audio/midi", "audio/x-wav", "audio/amr", "audio/amr-wb",
        "application/vnd.smaf", "application/vnd.smaf", "audio/x-m4a", "audio/x-m4a", "audio/mpeg", "audio/3gpp",
        "audio/3gpp", "audio/3gpp2", "audio/3gpp2", "video/mpeg", "video/mpeg", "image/gif", "image/gif", "image/png",
        "image/jpeg", "image/x-bmp", "image/wbmp", "image/bci", "audio/evrc", "video/pmd", "video/amc", "video/mp4",
        "audio/mp4", "audio/imelody", "text/x-imelody", "video/h263", "audio/x-ms-wma", "video/x-ms-wmv",
        "video/x-ms-asf", "audio/qcelp", "audio/x-realaudio", "audio/x-realaudio", "audio/x-realaudio",
        "video/vnd.rn-realvideo", "audio/x-realaudio", "audio/x-realaudio"
    };

    private MediaExtensionTable() {
    }

    static String typeOf(String locator) {
        String lower = locator.toLowerCase();
        for (int i = 0; i < ENDINGS.length; i++) {
            if (lower.endsWith(ENDINGS[i])) {
                return TYPES[i];
            }
        }
        return "";
    }
}
