package com.vylo.ams;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import javax.microedition.midlet.MIDlet;

import com.vylo.io.NativeFile;
import com.vylo.io.ParsedURL;
import com.vylo.security.PermissionSet;
import com.vylo.security.SuiteSignature;
import com.vylo.security.X509Certificate;
import com.vylo.util.Base64;
import com.vylo.util.I18nText;
import com.vylo.vm.CompilerExit;
import com.vylo.rms.RecordStoreFile;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// Installs one MIDlet suite at a time: a numbered step machine that fetches
// the descriptor and the archive, checks them, asks the request's listener
// (when there is one and the request is not forced), compiles, and commits
// the suite's files and registry entries.
public final class Installer {
    public static final String TEMP_NAME = "t.p";
    static final String MANIFEST = "META-INF/MANIFEST.MF";
    // A WML deck is a web page: it goes to the browser, not to the parser.
    private static final String[] DESCRIPTOR_TYPES = {"text/vnd.sun.j2me.app-descriptor"};
    private static final String[] ARCHIVE_TYPES = {"application/java", "application/java-archive"};
    // The untrusted domain of a MIDP 2.0 suite; a MIDP 1.0 one gets "tckma".
    static final String UNTRUSTED_DOMAIN = "tckma    ";
    static final String CERTIFICATE = "MIDlet-Certificate-";

    private static Installer instance;

    public Object connection;
    public InputStream inputStream;
    public InstallListener listener;
    public InstallRequest request;

    private Installer() {
    }

    public static synchronized Installer getInstance() {
        if (instance == null) {
            instance = new Installer();
        }
        return instance;
    }

    // ---------------------------------------------------------------- driver

    public synchronized boolean install(InstallRequest r) throws IOException {
        request = r;
        listener = r.listener;
        while (r.step < 25) {
            r.question = null;
            if (r.cancelled) {
                r.step = -1;
            }
            if (!r.handleStep(this)) {
                if (r.step == -1) {
                    cleanup(r);
                    sendStatus(2, false);
                    AmsUtil.platformRequest(7, 2);
                    return false;
                }
                runStep(r);
            }
            if (r.question != null) {
                return false;
            }
        }
        AmsUtil.platformRequest(2, 1);
        return true;
    }

    private void runStep(InstallRequest r) throws IOException {
        switch (r.step) {
        case 0:
            if (r.url == null || r.url.length() == 0) {
                throw new InstallException(43);
            }
            if (r.url.toLowerCase().endsWith(".jar")) {
                r.jarOnly = true;
                if (r.jarUrl == null && isFileUrl(r.url)) {
                    r.jarUrl = r.url;
                }
            }
            r.step = r.jarOnly ? 3 : 1;
            break;
        case 1:
            try {
                fetchDescriptor();
                r.step = 5;
            } catch (InstallException e) {
                if (("application/java".equals(e.detail) || "application/java-archive".equals(e.detail))
                        && !r.url.toLowerCase().endsWith(".jad")) {
                    r.jarOnly = true;
                    r.step = 3;
                } else {
                    throw e;
                }
            }
            break;
        case 2:
            if (!r.jarOnly && !r.force && listener != null) {
                listener.confirmSuiteInfo(r.descriptor);
            }
            r.step = 24;
            break;
        case 3:
            r.jarSize = fetchArchive(r.url, r.tempJarPath, 0);
            r.step = 4;
            break;
        case 4:
            readArchiveManifest(r);
            r.step = 5;
            break;
        case 5:
            checkJad();
            break;
        case 6:
            r.step = 7;
            break;
        case 7:
            checkOrigin(r);
            r.step = 2;
            break;
        case 24:
            chooseFolder(r);
            if (!r.cancelled) {
                r.step = 8;
            }
            break;
        case 8:
            chooseDomain(r);
            r.step = 10;
            break;
        case 10:
            r.step = 9;
            checkPermissions(r);
            break;
        case 9:
            if (!r.force && listener != null) {
                listener.confirmAuthenticity(r);
            }
            r.step = 11;
            break;
        case 11:
            checkSpace(r);
            break;
        case 12:
            r.step = r.jarOnly ? 17 : 13;
            break;
        case 13:
            fetchArchive(r.jarUrl, r.tempJarPath, r.jarSize);
            r.step = 14;
            break;
        case 14:
            verifyArchive(r);
            r.step = 15;
            break;
        case 15:
            checkManifest();
            break;
        case 17:
            permissionsAndPush(r);
            break;
        case 18:
            if (r.measureMemory) {
                MemoryMeasurement.run(r.tempJarPath, AmsStorage.path(TEMP_NAME) + ".obj");
            }
            compile();
            r.step = 19;
            break;
        case 19:
            InstallCommit.commit(this, r);
            break;
        default:
            // 16, 20, 21, 22: nothing
            break;
        }
    }

    public boolean cancel() {
        InstallRequest r = request;
        if (r == null || r.question != null) {
            return false;
        }
        synchronized (r) {
            if (r.committing) {
                return false;
            }
            r.cancelled = true;
            if (listener != null) {
                listener.installCancelled();
            }
            // Closing the connection also ends a read blocked on its head.
            AmsStorage.closeQuietly(inputStream);
            inputStream = null;
            if (connection instanceof javax.microedition.io.HttpConnection) {
                InstallDownload.closeQuietly((javax.microedition.io.HttpConnection) connection);
            }
            connection = null;
            return true;
        }
    }

    public boolean isCancelled() {
        InstallRequest r = request;
        return r != null && r.cancelled;
    }

    public void cleanup(InstallRequest r) {
        String temp = AmsStorage.path(TEMP_NAME);
        deleteQuietly(temp + ".jah");
        deleteQuietly(temp + ".obj");
        deleteQuietly(r.tempJarPath);
        if (r.storageName != null) {
            PushRegistryImpl.commitSuite(r.storageName, false);
        }
    }

    public static void deleteQuietly(String path) {
        try {
            if (AmsStorage.exists(path)) {
                AmsStorage.delete(path);
            }
        } catch (IOException e) {
            // the next installation replaces it
        }
    }

    // ---------------------------------------------------------------- removal and moves

    // The registry is saved before any file goes, so a suite is either
    // listed with all its files or its leftovers are unowned (and swept).
    public void remove(String storageName) throws IOException {
        SuiteEntry e = SuiteRegistry.find(storageName);
        if (e == null) {
            return;
        }
        String notify = null;
        try {
            notify = new InstalledSuite(e, null).getAttribute("MIDlet-Delete-Notify");
        } catch (IOException ignored) {
            // removed all the same
        }
        SuiteRegistry.unlink(e);
        SuiteRegistry.save(SuiteRegistry.root);
        PushRegistryImpl.removeSuite(storageName);
        // The stores go with the other files; their names leave the cache.
        RecordStoreFile.deleteAll(AmsStorage.path(storageName));
        AmsStorage.removeSuiteFiles(storageName);
        if (notify != null) {
            InstallNotification.queue(notify, null, 1, InstallNotification.statusText(12));
        }
    }

    public void removeStalePreinstalled() throws IOException {
        Vector suites = SuiteRegistry.listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            SuiteEntry e = (SuiteEntry) suites.elementAt(i);
            if (e.preinstalled && !e.linkedIn) {
                remove(e.storageName);
            }
        }
        Vector folders = SuiteRegistry.listAllFolders();
        boolean changed = false;
        for (int i = 0; i < folders.size(); i++) {
            SuiteEntry e = (SuiteEntry) folders.elementAt(i);
            if (e.preinstalled && !e.linkedIn) {
                SuiteRegistry.unlink(e);
                changed = true;
            }
        }
        if (changed) {
            SuiteRegistry.save(SuiteRegistry.root);
        }
    }

    public String moveEntry(SuiteEntry entry, SuiteEntry folder) throws IOException {
        if (SuiteEntry.root(entry) != SuiteEntry.root(folder)) {
            return null;
        }
        for (SuiteEntry f = folder; f != null; f = f.parent) {
            if (f == entry) {
                return I18nText.text(37);
            }
        }
        SuiteRegistry.unlink(entry);
        SuiteRegistry.appendChild(entry, folder);
        SuiteRegistry.save(folder);
        return null;
    }

    // Loads the registry; when it was read whole, finishes or undoes an
    // interrupted commit and deletes the files no suite owns. False when the
    // registry was damaged (then no file is touched).
    public static boolean startUp() throws IOException {
        String base = AmsStorage.path("");
        if (NativeFile.kind(base) == -1) {
            NativeFile.mkdir(base.substring(0, base.length() - 1));
        }
        if (!SuiteRegistry.init() || SuiteRegistry.isPartial()) {
            return false;
        }
        InstallCommit.recover();
        return true;
    }

    public SuiteEntry registerSuite(String storageName, JadProperties attributes) throws IOException {
        return InstallCommit.registerSuite(request, storageName, attributes, System.currentTimeMillis());
    }

    public InstalledSuite openSuite(SuiteEntry entry) throws IOException {
        return new InstalledSuite(entry, null);
    }

    // The installable files of every storage card (folder plays no part: the
    // scan covers all cards), or null when there are none.
    public Vector installFiles(String folder) {
        return StorageCardScan.entriesOf(StorageCardScan.scanStorageCards());
    }

    public static int fileSize(String path) {
        try {
            return AmsStorage.exists(path) ? NativeFile.fileSize(path) : -1;
        } catch (IOException e) {
            return -1;
        }
    }

    // ---------------------------------------------------------------- download

    static boolean isFileUrl(String url) {
        return url != null && url.length() >= 8 && url.substring(0, 8).equalsIgnoreCase("file:///");
    }

    static boolean isHttpUrl(String url) {
        String lower = url == null ? "" : url.toLowerCase();
        return lower.startsWith("http:") || lower.startsWith("https:");
    }

    void fetchDescriptor() throws IOException {
        InstallRequest r = request;
        ByteArrayOutputStream buffer = new ByteArrayOutputStream(1024);
        String[] charset = new String[1];
        String encoding = System.getProperty("microedition.encoding");
        String locale = System.getProperty("microedition.locale");
        String[] names = {"Accept-Charset", locale != null ? "Accept-Language" : null};
        String[] values = {"UTF-8, " + ("ISO8859_1".equals(encoding) ? "ISO-8859-1" : encoding), locale};
        download(r.url, names, values, DESCRIPTOR_TYPES, false, new DescriptorBuffer(buffer), charset, 1,
                isFileUrl(r.url) ? 76 : 2, 37, 0);
        r.descriptorBytes = buffer.toByteArray();
        r.descriptorEncoding = charset[0];
    }

    // A descriptor is small: a server that sends more gets no more memory.
    private static final class DescriptorBuffer extends OutputStream {
        private static final int LIMIT = 64 * 1024;
        private final ByteArrayOutputStream buffer;

        DescriptorBuffer(ByteArrayOutputStream buffer) {
            this.buffer = buffer;
        }

        public void write(int b) throws IOException {
            write(new byte[] {(byte) b}, 0, 1);
        }

        public void write(byte[] b, int off, int len) throws IOException {
            if (buffer.size() + len > LIMIT) {
                throw new InstallException(99);
            }
            buffer.write(b, off, len);
        }
    }

    int fetchArchive(String url, String path, int size) throws IOException {
        OutputStream out = null;
        try {
            // A descriptor from the network names no local file to read.
            if (!isFileUrl(request.url) && !isHttpUrl(url)) {
                throw new InstallException(19);
            }
            out = AmsStorage.openOutput(path);
            int n = download(url, null, null, ARCHIVE_TYPES, true, out, null, 19, isFileUrl(url) ? 77 : 20, 38, size);
            out.close();
            out = null;
            return n;
        } catch (InstallException e) {
            int status = InstallErrors.statusFor(e);
            if (status != 0) {
                sendStatus(status, false);
            }
            throw e;
        } finally {
            AmsStorage.closeQuietly(out);
        }
    }

    // The descriptor into memory or the archive into its file, from a
    // "file:///" URL or over HTTP. headerNames ends at its first null.
    int download(String url, String[] headerNames, String[] headerValues, String[] acceptTypes,
            boolean skipTypeCheck, OutputStream out, String[] charsetOut, int serverNotFoundReason,
            int notFoundReason, int wrongTypeReason, int expectedLength) throws IOException {
        connection = null;
        if (url != null && isFileUrl(url)) {
            return downloadFile(url, notFoundReason, out, expectedLength);
        }
        InstallDownload http = new InstallDownload(this, acceptTypes, serverNotFoundReason, notFoundReason,
                wrongTypeReason);
        javax.microedition.io.HttpConnection c = http.connect(url, headerNames, headerValues);
        InputStream in = null;
        try {
            int length = http.checkAnswer(c, skipTypeCheck, charsetOut, expectedLength);
            try {
                in = c.openInputStream();
                inputStream = in;
                return copy(in, out, length, true);
            } catch (InstallException e) {
                int reason = e.reason;
                if (reason == 31) {
                    sendStatus(4, false);
                } else if (reason == 101) {
                    sendStatus(3, true);
                    throw new InstallException(92);
                }
                throw e;
            } catch (IOException e) {
                if (isCancelled()) {
                    sendStatus(2, false);
                    throw new InstallException(74);
                }
                sendStatus(3, true);
                throw new InstallException(92);
            }
        } finally {
            inputStream = null;
            connection = null;
            AmsStorage.closeQuietly(in);
            InstallDownload.closeQuietly(c);
        }
    }

    private int downloadFile(String url, int notFoundReason, OutputStream out, int expectedLength)
            throws IOException {
        String path = url.substring(7);
        InputStream in = null;
        int length;
        try {
            if (request.devicePaths) {
                in = NativeFile.openInputStream(path, 1);
                length = in == null ? -1 : NativeFile.fileSize(path);
            } else {
                HostFileReader host = HostFileReader.open(path);
                in = host;
                length = host == null ? -1 : host.length();
            }
        } catch (IOException e) {
            throw new InstallException(notFoundReason);
        } catch (IllegalArgumentException e) {
            throw new InstallException(notFoundReason);
        }
        if (in == null) {
            throw new InstallException(notFoundReason);
        }
        inputStream = in;
        try {
            if (expectedLength != 0 && length != -1 && length != expectedLength) {
                throw new InstallException(31);
            }
            return copy(in, out, expectedLength != 0 ? expectedLength : length, false);
        } catch (InstallException e) {
            throw e;
        } catch (IOException e) {
            throw new InstallException(notFoundReason);
        } catch (IllegalArgumentException e) {
            throw new InstallException(notFoundReason);
        } finally {
            inputStream = null;
            AmsStorage.closeQuietly(in);
        }
    }

    // A network read error becomes reason 101; a local one passes on.
    private int copy(InputStream in, OutputStream out, int length, boolean network) throws IOException {
        byte[] buffer = new byte[1024];
        int total = 0;
        int reported = 0;
        for (;;) {
            Thread.yield();
            int n;
            try {
                n = in.read(buffer, 0, buffer.length);
            } catch (IOException e) {
                if (!network || e instanceof InstallException) {
                    throw e;
                }
                throw new InstallException(101, e.getMessage());
            }
            if (n < 0) {
                break;
            }
            if (length >= 0 && total + n > length) {
                throw new InstallException(31);
            }
            try {
                out.write(buffer, 0, n);
            } catch (IOException e) {
                if (!(e instanceof InstallException) && AmsStorage.freeSpace() < 4096) {
                    throw new InstallException(100, length < 0 ? null : String.valueOf((length + 1023) / 1024));
                }
                throw e;
            }
            total += n;
            if (length > 0) {
                int percent = (int) ((long) total * 100 / length);
                if (percent - reported >= 6) {
                    reported = percent;
                    progress(percent);
                }
            }
        }
        if (length >= 0) {
            progress(100);
            if (total != length) {
                throw new InstallException(31);
            }
        }
        return total;
    }

    private boolean progress(int percent) {
        InstallListener l = listener;
        return l == null || l.downloadProgress(percent);
    }

    // ---------------------------------------------------------------- checks

    static ZipArchive openArchive(String path) throws IOException {
        ZipArchive archive = new ZipArchive();
        archive.openOrFail(NativeFile.open(path, 1).getInputStream());
        return archive;
    }

    static byte[] readManifest(String path) throws IOException {
        ZipArchive archive = openArchive(path);
        try {
            byte[] bytes = JarLookup.readEntryBytes(archive, MANIFEST, false);
            if (bytes == null) {
                throw new IOException("no " + MANIFEST);
            }
            return bytes;
        } finally {
            archive.close();
        }
    }

    private void readArchiveManifest(InstallRequest r) throws IOException {
        try {
            r.descriptorBytes = readManifest(r.tempJarPath);
        } catch (IOException e) {
            sendStatus(7, false);
            throw new InstallException(36, damage(e));
        } catch (RuntimeException e) {
            sendStatus(7, false);
            throw new InstallException(36, damage(e));
        }
    }

    // What is wrong, in words for the console: the failure's message, else
    // its name.
    static String damage(Throwable t) {
        if (t instanceof InstallException) {
            InstallException e = (InstallException) t;
            return e.detail != null ? e.detail : "reason " + e.reason;
        }
        String message = t.getMessage();
        if (t instanceof java.io.EOFException) {
            return message != null ? message : "it ends too early";
        }
        return message != null ? message : t.getClass().getName();
    }

    void checkJad() throws IOException {
        InstallRequest r = request;
        JadProperties d = new JadProperties(true);
        r.descriptor = d;
        try {
            InputStream in = new ByteArrayInputStream(r.descriptorBytes);
            if (r.jarOnly) {
                d.mergeManifest(in);
            } else {
                d.readDescriptor(in, r.descriptorEncoding);
            }
        } catch (InstallException e) {
            String name = d.getProperty(JadProperties.NAME);
            if (name != null) {
                r.suiteName = name;
            }
            int reason = e.reason;
            sendStatus(reason == 13 || reason == 14 || reason == 15 || reason == 80 ? 26 : 6, false);
            throw e;
        } catch (IOException e) {
            throw unreadableText(r);
        } catch (RuntimeException e) {
            throw unreadableText(r);
        }
        // The manifest of an archive-only install is no signed descriptor.
        d.signed = false;
        r.suiteName = d.getProperty(JadProperties.NAME);
        String environment = d.getProperty("Runtime-Execution-Environment");
        if (environment != null && !environment.equals("MIDP.CLDC")) {
            sendStatus(8, false);
            throw new InstallException(98);
        }
        SuiteEntry existing = SuiteRegistry.findByVendorName(r.suiteName, d.getProperty(JadProperties.VENDOR));
        if (existing != null) {
            r.existingEntry = existing;
            r.storageName = existing.storageName;
            r.existingSuite = new InstalledSuite(existing, null);
        } else {
            r.existingEntry = null;
            r.storageName = SuiteRegistry.newStorageName();
        }
        if (r.jarOnly) {
            // No step checks this manifest again.
            checkProfiles(r, d);
        } else {
            String size = d.getProperty("MIDlet-Jar-Size");
            if (size == null || size.length() == 0) {
                sendStatus(26, false);
                throw new InstallException(21, ".jad");
            }
            try {
                r.jarSize = parseDecimal(size);
            } catch (NumberFormatException e) {
                sendStatus(22, false);
                throw new InstallException(29);
            }
            String jarUrl = d.getProperty("MIDlet-Jar-URL");
            if (jarUrl == null || jarUrl.length() == 0) {
                sendStatus(26, false);
                throw new InstallException(18, ".jad");
            }
            jarUrl = blanksEscaped(jarUrl);
            d.setProperty("MIDlet-Jar-URL", jarUrl);
            try {
                resolveJarUrl(r, jarUrl);
            } catch (IllegalArgumentException e) {
                sendStatus(22, false);
                throw new InstallException(19);
            } catch (StringIndexOutOfBoundsException e) {
                sendStatus(22, false);
                throw new InstallException(19);
            }
        }
        String notify = d.getProperty("MIDlet-Install-Notify");
        if (notify != null && notify.length() > 256) {
            sendStatus(23, false);
            throw new InstallException(78);
        }
        if (notify != null) {
            r.pendingCancelReport = InstallNotification.queue(notify, null, 1, InstallNotification.statusText(2));
        }
        String deleteNotify = d.getProperty("MIDlet-Delete-Notify");
        if (deleteNotify != null && deleteNotify.length() > 256) {
            sendStatus(23, false);
            throw new InstallException(79);
        }
        String version = d.getProperty(JadProperties.VERSION);
        checkVersion(version);
        // Only a descriptor signs a suite: an archive's own manifest does not.
        r.signed = !r.jarOnly && d.getProperty(JadProperties.SIGNATURE) != null;
        if (!r.signed && r.existingSuite != null && r.existingSuite.isSigned()) {
            sendStatus(10, false);
            throw new InstallException(59);
        }
        if (r.existingSuite != null) {
            // The installed version's registrations last until the commit replaces them.
            PushRegistryImpl.keepSuite(r.storageName);
        }
        r.step = 6;
        if (r.existingSuite != null) {
            r.oldJadUrl = r.existingSuite.getAttribute("MIDlet-Jad-URL");
            r.sameSource = sameSource(r);
            String installed = r.existingSuite.getAttribute(JadProperties.VERSION);
            checkVersion(installed);
            int order = Version.compare(version, installed);
            if (!r.force) {
                r.question = new InstallException(order < 0 ? 17 : order == 0 ? 39 : 32, installed, version);
            }
        }
    }

    // Bytes that do not decode in their character set: an archive-only
    // install's manifest is a damaged archive, a descriptor a value in no
    // proper form.
    private InstallException unreadableText(InstallRequest r) {
        if (r.jarOnly) {
            sendStatus(7, false);
            return new InstallException(36, Installer.MANIFEST + " is not UTF-8 text");
        }
        sendStatus(6, false);
        String encoding = r.descriptorEncoding == null ? "UTF-8" : r.descriptorEncoding;
        return new InstallException(29, "the descriptor is not " + encoding + " text");
    }

    private void checkVersion(String version) throws InstallException {
        try {
            if (version == null) {
                throw new NumberFormatException();
            }
            Version.check(version);
        } catch (NumberFormatException e) {
            sendStatus(22, false);
            throw new InstallException(16);
        }
    }

    // Digits only: a sign or blank is no size.
    static int parseDecimal(String text) {
        if (text.length() == 0) {
            throw new NumberFormatException();
        }
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                throw new NumberFormatException(text);
            }
        }
        return Integer.parseInt(text);
    }

    private static String blanksEscaped(String url) {
        while (url.startsWith("%20")) {
            url = url.substring(3);
        }
        while (url.endsWith("%20")) {
            url = url.substring(0, url.length() - 3);
        }
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < url.length(); i++) {
            char c = url.charAt(i);
            if (c == ' ') {
                b.append("%20");
            } else {
                b.append(c);
            }
        }
        return b.toString();
    }

    private static void resolveJarUrl(InstallRequest r, String value) {
        if (r.jarUrl == null) {
            ParsedURL p = ParsedURL.parse(value);
            if (p.scheme == null && r.url != null && r.jadUrl == null) {
                p.resolve(r.url);
                r.jarUrl = p.toString();
            } else {
                r.jarUrl = value;
            }
        }
        if (r.jadUrl != null && !isFileUrl(value) && ParsedURL.parse(value).scheme == null) {
            ParsedURL p = ParsedURL.parse(value);
            p.resolvePath(ParsedURL.parse(r.jadUrl));
            r.jarUrl = p.toString();
        }
    }

    private static boolean sameSource(InstallRequest r) {
        String oldSignature = r.existingSuite.getAttribute(JadProperties.SIGNATURE);
        String newSignature = r.descriptor.getProperty(JadProperties.SIGNATURE);
        if (oldSignature != null && oldSignature.equals(newSignature)) {
            return true;
        }
        String newJad = r.jadUrl != null ? r.jadUrl : r.url;
        return sameUrl(r.oldJadUrl, newJad) || sameUrl(r.existingSuite.getAttribute("MIDlet-Jar-URL"), r.jarUrl);
    }

    static boolean sameUrl(String a, String b) {
        if (a == null || b == null) {
            return false;
        }
        try {
            ParsedURL pa = ParsedURL.parse(a);
            ParsedURL pb = ParsedURL.parse(b);
            return sameText(pa.scheme, pb.scheme) && sameText(pa.host, pb.host) && sameText(pa.path, pb.path);
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static boolean sameText(String a, String b) {
        return a == null ? b == null : b != null && a.equalsIgnoreCase(b);
    }

    private void checkOrigin(InstallRequest r) {
        if (r.oldJadUrl != null && !r.force && !sameOrigin(r.oldJadUrl, r.jadUrl != null ? r.jadUrl : r.url)) {
            r.question = new InstallException(34, r.oldJadUrl);
        }
    }

    // An update must come from the installed suite's site: the same
    // registrable domain (a.good.com and b.good.com agree, good.com and
    // evil.com do not), the same address, or the same single-label host.
    // Two URLs without a host (local files) agree; a host against none, or a
    // URL that does not parse, asks.
    public static boolean sameOrigin(String oldUrl, String newUrl) {
        ParsedURL oldParsed = parseQuietly(oldUrl);
        ParsedURL newParsed = parseQuietly(newUrl);
        if (oldParsed == null || newParsed == null) {
            return false;
        }
        String oldSite = oldParsed.domain;
        String newSite = newParsed.domain;
        return oldSite == null ? newSite == null : oldSite.equals(newSite);
    }

    private static ParsedURL parseQuietly(String url) {
        try {
            return url == null ? null : ParsedURL.parse(url);
        } catch (RuntimeException e) {
            return null;
        }
    }

    private void chooseFolder(InstallRequest r) {
        SuiteEntry folder;
        if (r.existingEntry != null) {
            folder = r.existingEntry.parent;
        } else if (listener != null && !r.force) {
            folder = (SuiteEntry) listener.chooseFolder();
        } else {
            folder = SuiteRegistry.root;
        }
        if (folder == null) {
            cancel();
            return;
        }
        r.targetFolder = folder;
        r.targetRoot = SuiteEntry.root(folder);
        r.tempJarPath = AmsStorage.path(TEMP_NAME);
    }

    // ---------------------------------------------------------------- signature

    // An unsigned suite runs untrusted; a signed one in the domain of the
    // root its first verifying chain leads to.
    private void chooseDomain(InstallRequest r) throws InstallException {
        if (r.domain != null) {
            // An archive-only install chose it from its manifest.
            return;
        }
        String profile = r.descriptor.getProperty("MicroEdition-Profile");
        boolean midp1 = profile != null && profile.indexOf("MIDP-1.0") >= 0;
        r.domain = Main.domainOverride(midp1 ? "tckma" : UNTRUSTED_DOMAIN);
        if (r.signed) {
            try {
                verifyChain(r);
            } catch (InstallException e) {
                sendStatus(9, false);
                throw e;
            }
        }
    }

    void verifyChain(InstallRequest r) throws InstallException {
        if (r.verifiedSigner != null) {
            return;
        }
        r.signatureErrors = new StringBuffer();
        for (int n = 1;; n++) {
            int verdict = tryChain(r, n);
            if (verdict == 1) {
                r.verifiedSigner = r.signatureErrors.toString();
                return;
            }
            if (verdict == -1) {
                if (n == 1) {
                    throw new InstallException(4, CERTIFICATE);
                }
                throw new InstallException(56, r.signatureErrors.toString());
            }
        }
    }

    // 1 when chain n leads to a trusted root, 0 when it does not, -1 when
    // the descriptor has no chain n. A chain that does not decode or parse
    // is reason 5; the verification's own reasons (expired, refused) pass.
    int tryChain(InstallRequest r, int n) throws InstallException {
        Vector chain = new Vector();
        X509Certificate signer;
        try {
            for (int m = 1;; m++) {
                String text = r.descriptor.getProperty(CERTIFICATE + n + "-" + m);
                if (text == null) {
                    break;
                }
                byte[] der = Base64.decode(text);
                chain.addElement(SuiteSignature.parseCertificate(der, 0, der.length));
            }
            if (chain.isEmpty()) {
                return -1;
            }
            signer = SuiteSignature.domainOf(chain, r);
        } catch (InstallException e) {
            throw e;
        } catch (IOException e) {
            throw new InstallException(5, CERTIFICATE + n);
        } catch (RuntimeException e) {
            throw new InstallException(5, CERTIFICATE + n);
        }
        r.signerInfo = signer;
        return signer != null ? 1 : 0;
    }

    // The downloaded archive against the descriptor's signature, by the
    // signer of the verified chain.
    private void verifyArchive(InstallRequest r) throws IOException {
        if (!r.signed) {
            return;
        }
        InputStream in = null;
        try {
            verifyChain(r);
            in = AmsStorage.openInput(r.tempJarPath);
            SuiteSignature.verifyJar(in, r.descriptor.getProperty(JadProperties.SIGNATURE),
                    (X509Certificate) r.signerInfo);
        } catch (InstallException e) {
            sendStatus(9, false);
            throw e;
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    // The verified signer, stored with the suite's attributes.
    static void signerAttributes(InstallRequest r) {
        if (r.signerInfo == null) {
            return;
        }
        JadProperties d = r.descriptor;
        d.setProperty("::Signer", r.signer);
        d.setProperty("::SignerIssuer", r.signerIssuer);
        d.setProperty("::SignerSerNo", r.signerSerial);
        d.setProperty("::AuthorisOr", r.signerAuthority);
    }

    // ---------------------------------------------------------------- permissions

    // The requested permissions against the domain, before the download. A
    // suite with optional ones gets its set here; one with required ones
    // only is checked here and gets its set in step 17, with the push
    // connections.
    private void checkPermissions(InstallRequest r) throws InstallException {
        JadProperties d = r.descriptor;
        if (d.getProperty(JadProperties.PERMISSIONS) == null) {
            return;
        }
        PermissionSet set = new PermissionSet(Main.domainOverride(r.domain), null, null);
        StringBuffer prompts = new StringBuffer();
        requestPermissions(JadProperties.PERMISSIONS, prompts, set, true);
        if (d.getProperty(JadProperties.OPTIONAL_PERMISSIONS) == null) {
            return;
        }
        requestPermissions(JadProperties.OPTIONAL_PERMISSIONS, prompts, set, false);
        r.permissions = r.signed ? set.finishRequests() : set.getPermissionChars();
        r.permissionSet = set;
        if (prompts.length() > 0 && !r.force) {
            r.question = new InstallException(60, I18nText.textArg(85, prompts.toString()));
        }
    }

    // Requests each permission of the attribute named list; the short names
    // of those that will ask the user go into prompts, one a line. A name
    // already there (from the other attribute) is not requested again.
    void requestPermissions(String list, StringBuffer prompts, PermissionSet set, boolean required)
            throws InstallException {
        String names = request.descriptor.getProperty(list);
        if (names == null || names.length() == 0) {
            return;
        }
        // Whole lines: "Connector.http" is no line of "Connector.https\n".
        String asked = "\n" + prompts.toString();
        int from = 0;
        while (from <= names.length()) {
            int comma = names.indexOf(',', from);
            String name = names.substring(from, comma < 0 ? names.length() : comma).trim();
            from = comma < 0 ? names.length() + 1 : comma + 1;
            String shortName = PermissionSet.shortName(name);
            if (asked.indexOf("\n" + shortName + "\n") >= 0) {
                continue;
            }
            int verdict = set.request(name);
            if (verdict == -1 && required) {
                sendStatus(10, false);
                throw new InstallException(58, name);
            }
            if (verdict == 0) {
                prompts.append(shortName).append('\n');
            }
        }
    }

    // Step 17: the set when step 10 left it to this step, then the push
    // connections. An unsigned suite stores no modes: it runs with its
    // domain's.
    private void permissionsAndPush(InstallRequest r) throws InstallException {
        StringBuffer prompts = new StringBuffer();
        boolean computedHere = r.permissionSet == null;
        if (computedHere) {
            PermissionSet set = new PermissionSet(Main.domainOverride(r.domain), null, null);
            requestPermissions(JadProperties.PERMISSIONS, prompts, set, true);
            requestPermissions(JadProperties.OPTIONAL_PERMISSIONS, prompts, set, false);
            if (r.signed) {
                r.permissions = set.finishRequests();
            }
            r.permissionSet = set;
        }
        registerPush(r.permissionSet, prompts);
        r.step = 18;
        // A set from step 10 was asked about there; push connections alone ask nothing.
        if (computedHere && prompts.length() > 0 && !r.force) {
            r.question = new InstallException(60, I18nText.textArg(85, prompts.toString()));
        }
    }

    // Step 17's push connections, registered until the commit or the clean-up.
    void registerPush(PermissionSet set, StringBuffer prompts) throws InstallException {
        InstallPush.register(this, request, set, prompts);
    }

    public static void dropStalePush() {
        InstallPush.dropStale();
    }

    private void checkSpace(InstallRequest r) throws InstallException {
        JadProperties d = r.descriptor;
        long needed = 2L * r.descriptorBytes.length + (r.jarOnly ? 0 : r.jarSize);
        String dataSize = d.getProperty("MIDlet-Data-Size");
        if (dataSize != null) {
            try {
                needed += parseDecimal(dataSize);
            } catch (NumberFormatException e) {
                sendStatus(22, false);
                throw new InstallException(29);
            }
        }
        if (AmsStorage.tempJarFree(r.targetRoot) < needed) {
            sendStatus(1, false);
            throw new InstallException(30, String.valueOf((needed + 1023) / 1024));
        }
        String confirm = d.getProperty("MIDlet-Install-Confirm");
        if (confirm != null && !r.force) {
            r.question = new InstallException(44, confirm);
        }
        r.step = 12;
    }

    void checkManifest() throws IOException {
        InstallRequest r = request;
        JadProperties d = r.descriptor;
        int reason;
        try {
            reason = d.mergeManifest(new ByteArrayInputStream(readManifest(r.tempJarPath)));
        } catch (InstallException e) {
            sendStatus(30, false);
            throw new InstallException(36, e.detail != null ? e.detail + " missing" : damage(e));
        } catch (IOException e) {
            sendStatus(30, false);
            throw new InstallException(36, e.getMessage() == null && !(e instanceof java.io.EOFException)
                    ? MANIFEST + " is not UTF-8 text" : damage(e));
        } catch (RuntimeException e) {
            sendStatus(30, false);
            throw new InstallException(36, damage(e));
        }
        String name = d.getProperty(JadProperties.NAME);
        if (name != null) {
            r.suiteName = name;
        }
        if (reason != 0) {
            sendStatus(5, false);
            throw new InstallException(reason);
        }
        checkProfiles(r, d);
        r.step = 17;
    }

    // Environment, profiles, configuration and the MIDlets of the merged
    // attributes (also of an archive-only install).
    private void checkProfiles(InstallRequest r, JadProperties d) throws InstallException {
        String environment = d.getProperty("Runtime-Execution-Environment");
        if (environment != null && !environment.equals("MIDP.CLDC")) {
            sendStatus(8, false);
            throw new InstallException(98);
        }
        String profiles = d.getProperty("MicroEdition-Profile");
        boolean midp1 = false;
        int from = 0;
        String text = profiles == null ? "" : profiles;
        while (from <= text.length()) {
            int blank = text.indexOf(' ', from);
            String token = blank < 0 ? text.substring(from) : text.substring(from, blank);
            from = blank < 0 ? text.length() + 1 : blank + 1;
            if (token.length() == 0) {
                continue;
            }
            if (token.equals("MIDP-1.0")) {
                midp1 = true;
            } else if (!token.equals("MIDP-2.0")) {
                sendStatus(8, false);
                throw new InstallException(40);
            }
        }
        if (midp1 && !r.signed) {
            r.domain = Main.domainOverride("tckma");
        }
        int configuration = configurationNumber(d.getProperty("MicroEdition-Configuration"));
        String own = System.getProperty("microedition.configuration");
        if (configuration == -1 || configuration > configurationNumber(own == null ? "CLDC-1.1" : own)) {
            sendStatus(8, false);
            throw new InstallException(40);
        }
        for (int n = 1;; n++) {
            String[] fields = Suite.midletFields(d.getProperty("MIDlet-" + n));
            if (fields == null) {
                break;
            }
            if (fields[0] == null || fields[0].length() == 0 || !isClassName(fields[2])) {
                sendStatus(30, false);
                throw new InstallException(29, "MIDlet-" + n);
            }
        }
    }

    // A class name as a MIDlet attribute gives it: Java identifiers joined
    // by dots ("../../Evil" names no class of the suite).
    static boolean isClassName(String name) {
        if (name == null || name.length() == 0) {
            return false;
        }
        boolean start = true;
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c == '.') {
                if (start) {
                    return false;
                }
                start = true;
                continue;
            }
            boolean letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
            if (!letter && (start || c < '0' || c > '9')) {
                return false;
            }
            start = false;
        }
        return !start;
    }

    static int configurationNumber(String text) {
        if (text == null || !text.startsWith("CLDC-")) {
            return -1;
        }
        int dot = text.indexOf('.', 5);
        if (dot < 0) {
            return -1;
        }
        try {
            return parseDecimal(text.substring(5, dot)) * 1000 + parseDecimal(text.substring(dot + 1));
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    // ---------------------------------------------------------------- compile

    void compile() throws IOException {
        InstallRequest r = request;
        InstallListener l = r.listener;
        if (l != null) {
            l.compileStatus(266, true);
        }
        String temp = AmsStorage.path(TEMP_NAME);
        ZipArchive archive = null;
        OutputStream out = null;
        try {
            try {
                archive = openArchive(r.tempJarPath);
            } catch (IOException e) {
                sendStatus(7, false);
                throw new InstallException(36, damage(e));
            }
            String[] midlets = midletClasses(r.descriptor);
            for (int i = 0; i < midlets.length; i++) {
                if (JarLookup.findEntry(archive, midlets[i].replace('.', '/') + ".class", false) == null) {
                    sendStatus(7, false);
                    throw new InstallException(36, "the MIDlet class " + midlets[i] + " is not in the JAR");
                }
            }
            try {
                checkMembers(archive);
            } catch (IOException e) {
                sendStatus(7, false);
                throw new InstallException(36, e.getMessage());
            }
            try {
                SuiteCompiler.compileToFile(archive, temp + ".obj", l, midlets, MIDlet.class);
            } catch (IOException e) {
                // No image can be written: a launch compiles the suite.
                r.keepDownloadedArchive = true;
                return;
            } catch (CompilerExit e) {
                if (e.code == CompilerExit.UNREADABLE_CLASS) {
                    sendStatus(7, false);
                    throw new InstallException(36, e.getMessage());
                }
                throw new InstallException(61, e.code == 0 ? "no class to compile" : e.getMessage());
            } catch (OutOfMemoryError e) {
                throw new InstallException(66);
            }
            for (int i = 0; i < midlets.length; i++) {
                String why = SuiteCompiler.failureOf(midlets[i]);
                if (why != null) {
                    throw new InstallException(61, "the MIDlet class " + midlets[i] + " cannot be loaded: " + why);
                }
                why = SuiteCompiler.entryProblemOf(midlets[i]);
                if (why != null) {
                    sendStatus(7, false);
                    throw new InstallException(36, "the MIDlet class " + midlets[i] + " " + why);
                }
            }
            if (!r.cancelled) {
                if (l != null) {
                    l.compileStatus(267, true);
                }
                // Every member, the classes too: a launch that cannot use the
                // image compiles the suite again from this archive.
                out = AmsStorage.openOutput(temp + ".jah");
                if (!ZipArchive.repack(archive, out, 5, l)) {
                    throw new InstallException(61);
                }
                out.close();
                out = null;
            }
        } finally {
            AmsStorage.closeQuietly(out);
            if (archive != null) {
                try {
                    archive.close();
                } catch (IOException e) {
                    // nothing more to do
                }
            }
        }
    }

    // Every member read through and its size and CRC checked, resources as
    // well as classes: a damaged one refuses the suite here, not at its
    // first read.
    static void checkMembers(ZipArchive archive) throws IOException {
        ZipArchiveEntry[] members = archive.readDirectory();
        for (int i = 0; members != null && i < members.length; i++) {
            archive.checkMember(members[i]);
        }
    }

    // The class of every "MIDlet-" attribute, in order.
    static String[] midletClasses(JadProperties d) {
        Vector names = new Vector();
        for (int n = 1;; n++) {
            String[] fields = Suite.midletFields(d.getProperty("MIDlet-" + n));
            if (fields == null) {
                break;
            }
            names.addElement(fields[2]);
        }
        String[] out = new String[names.size()];
        names.copyInto(out);
        return out;
    }

    // ---------------------------------------------------------------- status reports

    // Reports are keyed by the suite's storage name when kept for a retry:
    // running that suite retries them.
    public void sendStatus(int index, boolean persist) {
        InstallRequest r = request;
        if (r == null || r.descriptor == null) {
            return;
        }
        String url = r.descriptor.getProperty("MIDlet-Install-Notify");
        String text = InstallNotification.statusText(index);
        String key = persist ? r.storageName : null;
        if (r.pendingCancelReport != null) {
            InstallNotification.unqueue(r.pendingCancelReport);
            r.pendingCancelReport = null;
        }
        InstallNotification.retryPending(null);
        if (url == null) {
            AmsUtil.platformRequest(6, 2);
            return;
        }
        if (AmsUtil.platformRequest(11, 0, new String[] {url, text}) == 11 || r.flags == 0x100) {
            return;
        }
        boolean ok;
        try {
            ok = InstallNotification.post(url, text.startsWith("912 Deletion Notification") ? 1 : 9, text, key);
        } catch (RuntimeException e) {
            AmsUtil.platformRequest(6, 5, url);
            throw e;
        }
        AmsUtil.platformRequest(6, ok ? 1 : 5, url);
    }
}
