package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;

import com.vylo.lang.ImeiPropertyProvider;
import com.vylo.midp.lcdui.ItemCommandsList;
import com.vylo.security.PermissionSet;
import com.vylo.util.I18nText;
import com.vylo.util.ObjectList;

// Small pieces the application manager's classes share.
public final class AmsUtil {
    private static HttpOpener httpOpener;
    // When set, every platform request is also written here as one line
    // "code subCode [argument...]", so a run shows what the manager told
    // the platform.
    public static java.io.PrintStream requestLog;

    private AmsUtil() {
    }

    // Once at the manager's start: the texts and the device identity
    // property. The icon provider comes with the manager's natives. Scripts
    // see the platform requests on the console when they ask for it.
    public static void startup() {
        if (I18nText.getInstance() == null) {
            new I18nText();
        }
        ImeiPropertyProvider.install();
        // A file of the base directory comes before the built-in icon.
        IconProviderRegistry.register(new StorageIconProvider());
        IconProviderRegistry.register(new BuiltInIconProvider());
        if ("true".equals(System.getProperty("com.vylo.ams.printPlatformRequests"))) {
            requestLog = System.out;
        }
    }

    public static void setHttpOpener(HttpOpener opener) {
        httpOpener = opener;
    }

    // The installer's downloads and the status reports connect here, to
    // "http:" and "https:" URLs only: a redirect to another scheme opens
    // nothing.
    public static HttpConnection openHttp(String url, int mode) throws IOException {
        HttpOpener opener = httpOpener;
        if (opener != null) {
            return opener.open(url, mode);
        }
        if (!Installer.isHttpUrl(url)) {
            throw new ConnectionNotFoundException("not an HTTP URL: " + url);
        }
        return (HttpConnection) Connector.open(url, mode);
    }

    public static int platformRequest(int code, int subCode) {
        return platformRequest(code, subCode, null);
    }

    // Notifications and actions for the platform: the answer is 0 when
    // ignored. The argument is a String, a String[] or null.
    public static int platformRequest(int code, int subCode, Object argument) {
        java.io.PrintStream log = requestLog;
        if (log != null) {
            StringBuffer line = new StringBuffer("platform request ").append(code).append(' ').append(subCode);
            if (argument instanceof String[]) {
                String[] items = (String[]) argument;
                for (int i = 0; i < items.length; i++) {
                    line.append(" \"").append(items[i]).append('"');
                }
            } else if (argument != null) {
                line.append(" \"").append(argument).append('"');
            }
            log.println(line.toString());
        }
        return nativePlatformRequest(code, subCode, argument instanceof String ? argument : null);
    }

    private static native int nativePlatformRequest(int code, int subCode, Object argument);

    // The runtime's User-Agent header.
    public static String userAgent() {
        return com.vylo.net.UserAgent.get();
    }

    // ---------------------------------------------------------------- pictures

    // The test runner drives the screens itself: no pictures while it runs.
    public static boolean picturesAllowed() {
        CommandState state = Main.commandState;
        return state == null || state.tckUrl == null;
    }

    // The picture of a task manager picture code, by icon name.
    public static String stateImageName(int code) {
        switch (code) {
            case 1:
            case 8:
                return "_logo_8.png";
            case 2:
            case 16:
                return "_end_ams_8.png";
            case 4:
                return "_start_8.png";
            default:
                return "_ack_8.png";
        }
    }

    // Null while no icon provider answers the name; the picture canvas then
    // draws its text instead.
    public static Image stateImage(int code) {
        return IconProviderRegistry.getIcon(stateImageName(code));
    }

    // Milliseconds before the picture goes away by itself; 0 keeps it.
    public static int stateImageTime(int code) {
        return code == 1 || code == 8 ? 500 : 0;
    }

    public static boolean stateImageDismissable(int code) {
        return code != 8;
    }

    // ---------------------------------------------------------------- screens and lists

    public static Form newForm(String title) {
        return new Form(title);
    }

    public static int appendText(Form form, String text) {
        return form.append(text);
    }

    public static PermissionPrompt newPermissionPrompt(int state, String text, PermissionSet set, int group) {
        return new PermissionPrompt(state, text, set, group);
    }

    public static ObjectList newList() {
        return new ObjectList(10, 0);
    }

    // A size as a user reads it: bytes below 1 KB, else KB or MB to one
    // decimal ("1.1 KB").
    public static String sizeText(long bytes) {
        if (bytes < 1024) {
            return bytes == 1 ? "1 byte" : bytes + " bytes";
        }
        long tenths = (bytes * 10 + 512) / 1024;
        String unit = " KB";
        if (tenths >= 10240) {
            tenths = (bytes * 10 + 524288) / 1048576;
            unit = " MB";
        }
        return tenths / 10 + "." + tenths % 10 + unit;
    }

    // An implicit list whose elements carry their own commands.
    public static ItemCommandsList newItemCommandsList(String title) {
        ItemCommandsList list = new ItemCommandsList("", 3);
        list.setTitle(title);
        return list;
    }
}
