package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;

import com.vylo.util.I18nText;
import com.vylo.util.OrderedProperties;

// The information form of an installed suite, or of a descriptor's
// attributes before an installation: name, vendor, version, size, the
// protection domain, the MIDlets and the push connections.
final class SuiteInfoForm {
    private SuiteInfoForm() {
    }

    // suite null: the form of `attributes` alone.
    static Form build(SuiteEntry suite, OrderedProperties attributes) throws IOException {
        InstalledSuite installed = null;
        String name;
        int size;
        if (suite != null) {
            installed = new InstalledSuite(suite, null);
            attributes = installed.attributes;
            size = AmsStorage.suiteSize(suite);
            name = EntryLabels.shown(suite.name);
        } else {
            size = jarSize(attributes.getProperty("MIDlet-Jar-Size"));
            name = attributes.getProperty("MIDlet-Name");
        }
        Form form = AmsUtil.newForm(I18nText.text(50) + ": " + name);
        if (suite != null) {
            SuiteEntry iconOf = suite.childCount == 1 && suite.firstChild != null ? suite.firstChild : suite;
            Object icon = iconOf.icon != null ? iconOf.icon : suite.icon;
            form.append(new ImageItem(null, icon instanceof Image ? (Image) icon : null, 0x303, null));
        }
        plain(form, I18nText.text(116), attributes.getProperty("MIDlet-Name"));
        plain(form, I18nText.text(53) + ":", attributes.getProperty("MIDlet-Vendor"));
        plain(form, I18nText.text(52) + ":", attributes.getProperty("MIDlet-Version"));
        plain(form, I18nText.text(51) + ":", AmsUtil.sizeText(size));
        if (installed != null) {
            if (installed.isSigned()) {
                plain(form, I18nText.text(284) + ":", suite.domain);
                String[] keys = {"::Signer", "::SignerSerNo", "::SignerIssuer", "::AuthorisOr"};
                for (int i = 0; i < keys.length; i++) {
                    AmsUtil.appendText(form, I18nText.textArg(312 + i, installed.getAttribute(keys[i])) + "\n");
                }
            } else {
                plain(form, I18nText.text(285) + ":", suite.domain);
            }
        }
        if (attributes.getProperty("MIDlet-2") != null) {
            plain(form, I18nText.text(56), "");
            for (int n = 1; attributes.getProperty("MIDlet-" + n) != null; n++) {
                String value = attributes.getProperty("MIDlet-" + n);
                int comma = value.indexOf(',');
                AmsUtil.appendText(form, "  " + (comma < 0 ? value : value.substring(0, comma)) + "\n");
            }
        }
        if (installed != null) {
            String[] connections = PushRegistryImpl.listConnections(false, suite.storageName);
            if (connections != null && connections.length > 0) {
                plain(form, I18nText.text(61) + ":", "");
                for (int i = 0; i < connections.length; i++) {
                    AmsUtil.appendText(form, "  " + connections[i] + "\n");
                }
            }
        }
        return form;
    }

    private static int jarSize(String value) {
        try {
            return Integer.parseInt(value == null ? "" : value.trim());
        } catch (NumberFormatException e) {
            e.printStackTrace();
            return 0;
        }
    }

    private static void plain(Form form, String label, String text) {
        StringItem item = new StringItem(label, text == null ? "" : text, Item.PLAIN);
        form.append(item);
    }
}
