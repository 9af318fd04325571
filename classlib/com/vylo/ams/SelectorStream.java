package com.vylo.ams;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;

import com.vylo.util.I18nText;

// Reads selector.utf into the registry tree: one modified-UTF-8 string of
// lines, each an entry of fields "key=value" split by unescaped commas; a
// backslash escapes the next character and an escaped newline joins lines.
// Folders end with "endfolder=", suites with the next line that is no
// "midlet" line.
public class SelectorStream {
    // The entry the line is filling; null at the start of a line.
    SuiteEntry current;
    // The folder or suite that receives new entries.
    SuiteEntry container;
    // The last entry appended to container, null when none.
    SuiteEntry lastChild;
    // "num" of the open suite.
    int expectedMidlets;
    private final StringBuffer field = new StringBuffer();
    // The storage names of the suites read so far.
    private final Hashtable storageNames = new Hashtable();

    public SelectorStream(SuiteEntry root) {
        container = root;
    }

    // A suite open when reading fails goes with the failure, so no entry
    // without a checked storage name stays in the tree.
    void read(InputStream in, boolean keepCounter) throws IOException {
        try {
            if (!keepCounter) {
                SuiteRegistry.nextRoot = -1;
            }
            String text = new DataInputStream(in).readUTF();
            boolean escaped = false;
            int n = text.length();
            for (int i = 0; i < n; i++) {
                char c = text.charAt(i);
                if (c == '\\') {
                    if (escaped) {
                        field.append(c);
                    }
                    escaped = !escaped;
                } else if (c == ',') {
                    if (escaped) {
                        field.append(c);
                        escaped = false;
                    } else {
                        parseField();
                    }
                } else if (c == '\n') {
                    if (escaped) {
                        escaped = false;
                    } else {
                        parseField();
                        current = null;
                    }
                } else if (c != '\r' && c != 0x1A) {
                    field.append(c);
                    escaped = false;
                }
            }
            if (container.kind == SuiteEntry.SUITE) {
                checkSuite(container);
            }
        } catch (IOException e) {
            dropOpenSuite();
            throw e;
        } catch (RuntimeException e) {
            dropOpenSuite();
            throw e;
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    private void dropOpenSuite() {
        if (container.kind == SuiteEntry.SUITE) {
            SuiteRegistry.unlink(container);
            container = container.parent;
        }
    }

    void parseField() throws IOException {
        String text = field.toString();
        field.setLength(0);
        int equals = text.indexOf('=');
        if (equals < 0) {
            if (current == null && text.trim().length() == 0) {
                return;
            }
            throw new IOException("field without \"=\": " + text.trim());
        }
        String key = text.substring(0, equals).trim();
        String value = text.substring(equals + 1).trim();
        if (current == null) {
            beginLine(key, value);
        } else {
            attribute(current, key, value);
        }
    }

    private void beginLine(String key, String value) throws IOException {
        if (key.equals("nextroot")) {
            SuiteRegistry.nextRoot = Integer.parseInt(value);
            return;
        }
        if (key.equals("enabletckrunner")) {
            SuiteRegistry.tckRunnerEnabled = value.equals("Y");
            return;
        }
        if (key.equals("midlet")) {
            if (container.kind != SuiteEntry.SUITE) {
                warn(key);
                return;
            }
            SuiteEntry midlet = new SuiteEntry();
            midlet.kind = SuiteEntry.MIDLET;
            midlet.name = value;
            append(midlet);
            midlet.midletNumber = container.childCount;
            current = midlet;
            return;
        }
        if (container.kind == SuiteEntry.SUITE) {
            checkSuite(container);
            lastChild = container;
            container = container.parent;
        }
        if (key.equals("endfolder")) {
            if (container.parent == null || container.kind != SuiteEntry.FOLDER) {
                warn(key);
            } else {
                lastChild = container;
                container = container.parent;
            }
            return;
        }
        SuiteEntry e = new SuiteEntry();
        e.name = value;
        current = e;
        if (key.equals("folder")) {
            e.kind = SuiteEntry.FOLDER;
        } else if (key.equals("command")) {
            e.kind = SuiteEntry.COMMAND;
            e.realName = value;
        } else if (key.equals("suite")) {
            e.kind = SuiteEntry.SUITE;
            e.realName = value;
            expectedMidlets = -1;
        } else {
            // Filled by the rest of its line and lost.
            warn(key);
            return;
        }
        append(e);
        if (e.kind == SuiteEntry.COMMAND) {
            lastChild = e;
        } else {
            container = e;
            lastChild = null;
        }
    }

    private void append(SuiteEntry e) {
        e.parent = container;
        e.previous = lastChild;
        if (lastChild == null) {
            container.firstChild = e;
        } else {
            lastChild.next = e;
        }
        lastChild = e;
        container.childCount++;
    }

    private void attribute(SuiteEntry e, String key, String value) throws IOException {
        if (key.equals("icon")) {
            e.iconName = value;
            e.iconState = 1;
        } else if (key.equals("i18n-name")) {
            e.nameId = Integer.parseInt(value);
            e.name = I18nText.registryText(e.nameId);
        } else if (key.equals("hidden")) {
            e.hidden = value.equals("Y");
        } else if (key.equals("linked-in")) {
            e.linkedIn = value.equals("Y");
        } else if (key.equals("removable")) {
            e.removable = value.equals("Y");
        } else if (key.equals("preinstalled")) {
            e.preinstalled = value.equals("Y");
        } else if (key.equals("modifiable")) {
            e.modifiable = value.equals("Y");
        } else if (key.equals("modifiableContent")) {
            e.modifiableContent = value.equals("Y");
        } else if (e.kind == SuiteEntry.SUITE) {
            suiteAttribute(e, key, value);
        } else if (key.equals("class")) {
            e.className = value;
        } else {
            warn(key);
        }
    }

    private void suiteAttribute(SuiteEntry e, String key, String value) throws IOException {
        if (key.equals("root")) {
            // It becomes the prefix of every path removed with the suite.
            if (!SuiteRegistry.isStorageName(value)) {
                throw new IOException("suite " + e.name + ": storage name \"" + value + "\"");
            }
            e.storageName = value;
        } else if (key.equals("num")) {
            expectedMidlets = Integer.parseInt(value);
        } else if (key.equals("network")) {
            return;
        } else if (key.equals("permissions")) {
            e.permissions = value;
        } else if (key.equals("fg_permissions")) {
            e.groupPermissions = value;
        } else if (key.equals("domain")) {
            e.domain = value;
        } else if (key.equals("rootKeyHash")) {
            e.rootKeyHash = value;
        } else if (key.equals("rootCertHash")) {
            e.rootCertHash = value;
        } else if (key.equals("signingInfo")) {
            e.signingInfo = value;
        } else if (key.equals("real-name")) {
            e.realName = value;
        } else if (key.equals("vendor")) {
            e.vendor = value;
        } else if (key.equals("suiteId")) {
            e.suiteId = value;
        } else if (key.equals("version")) {
            e.version = value;
        } else if (key.equals("install_time")) {
            try {
                e.installTime = Long.parseLong(value);
            } catch (NumberFormatException ignored) {
                // an unreadable time keeps the old one
            }
        } else {
            warn(key);
        }
    }

    void checkSuite(SuiteEntry suite) throws IOException {
        if (expectedMidlets == -1) {
            throw new IOException("suite " + suite.name + " without num");
        }
        if (expectedMidlets != suite.childCount) {
            throw new IOException("suite " + suite.name + ": num " + expectedMidlets + ", " + suite.childCount
                    + " MIDlets");
        }
        if (suite.storageName == null) {
            throw new IOException("suite " + suite.name + " without root");
        }
        // Removing either suite would take the other's files.
        if (storageNames.put(suite.storageName, suite) != null) {
            throw new IOException("suite " + suite.name + ": storage name " + suite.storageName + " used twice");
        }
    }

    private static void warn(String key) {
        System.out.println("WARNING ams.SelectorStream.parseField: Illegal Tag " + key
                + "\n    selector.utf might have been written with a " + "different combination of ifdefs");
    }
}
