package com.vylo.ams;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;

import javax.microedition.lcdui.Form;

import com.vylo.io.NativeFile;
import com.vylo.util.I18nText;

// The details of a file on the file install screen: the attributes of a
// descriptor, or of an archive's manifest, one line each. A missing
// attribute shows as "null".
final class InstallFileDetails {
    private InstallFileDetails() {
    }

    static Form form(InstallFileEntry e) throws IOException {
        JadProperties a = new JadProperties();
        String size;
        if (e.isJad) {
            InputStream in = AmsStorage.openInput(e.path);
            try {
                a.readDescriptor(in, "UTF-8");
            } finally {
                AmsStorage.closeQuietly(in);
            }
            size = kilobytes(a.getProperty("MIDlet-Jar-Size"));
        } else {
            a.read(new ByteArrayInputStream(Installer.readManifest(e.path)), "UTF-8");
            size = kilobytes(String.valueOf(NativeFile.fileSize(e.path)));
        }
        Form form = AmsUtil.newForm(I18nText.text(50) + ": " + e.leafName);
        line(form, I18nText.text(282) + ": " + a.getProperty(JadProperties.NAME));
        line(form, I18nText.text(51) + ": " + size);
        line(form, I18nText.text(52) + ": " + a.getProperty(JadProperties.VERSION));
        line(form, I18nText.text(53) + ": " + a.getProperty(JadProperties.VENDOR));
        String configuration = a.getProperty("MicroEdition-Configuration");
        String profile = a.getProperty("MicroEdition-Profile");
        if (configuration != null && profile != null) {
            line(form, configuration + ", " + profile);
        }
        if (a.getProperty("MIDlet-1") != null) {
            // The text ends with its own colon.
            line(form, I18nText.text(56));
            for (int n = 1; a.getProperty("MIDlet-" + n) != null; n++) {
                line(form, "  " + midletName(a.getProperty("MIDlet-" + n)));
            }
        }
        return form;
    }

    // "(bytes + 1023) / 1024" and "K"; "null" when the size is missing or no number.
    static String kilobytes(String bytes) {
        try {
            return bytes == null ? "null" : ((Installer.parseDecimal(bytes.trim()) + 1023L) / 1024) + "K";
        } catch (NumberFormatException e) {
            return "null";
        }
    }

    // The text before the first comma; all of it when the comma is first or missing.
    static String midletName(String value) {
        int comma = value.indexOf(',');
        return comma <= 0 ? value : value.substring(0, comma);
    }

    private static void line(Form form, String text) {
        AmsUtil.appendText(form, text + "\n");
    }
}
