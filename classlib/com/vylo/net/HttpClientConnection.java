package com.vylo.net;

import com.vylo.ams.TaskManager;
import com.vylo.io.ParsedURL;
import com.vylo.io.ProtocolHandler;
import com.vylo.util.Base64;
import com.vylo.util.OrderedProperties;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.StreamConnection;

// The HTTP/1.1 client: one request and one response per connection, a new
// transport for each, no redirects followed. The request body is buffered
// and goes out with a Content-Length, or in chunks once the buffer fills or
// is flushed; the response body is read bounded by its length, in chunks,
// or to the end of the stream.
public abstract class HttpClientConnection implements HttpConnection, ProtocolHandler {
    // Bytes before the body data in the write buffer: room for a chunk-size
    // line ending at offset 21, then CR LF.
    private static final int CHUNK_HEAD = 24;
    private static final int DEFAULT_OUTPUT_BUFFER = 2048;
    static final int INPUT_BUFFER_SIZE = bufferSize("com.sun.midp.io.http.inputBufferSize", 256, 0);
    // A size without room for a chunk's framing keeps the default.
    static final int OUTPUT_BUFFER_SIZE = bufferSize("com.sun.midp.io.http.outputBufferSize", DEFAULT_OUTPUT_BUFFER, 33);
    static final int MAX_CHUNK_DATA = OUTPUT_BUFFER_SIZE - 32;
    // A hostile server is kept from filling the heap with one response head.
    static final int MAX_LINE = 8192;
    static final int MAX_FIELDS = 100;
    static final int MAX_INTERIM = 8;
    // Added for unsigned callers; 13 characters.
    static final String MARK = "TRE      /1.0";

    String proxy;
    String proxyLogin;
    String proxyPassword;
    boolean tunnel;
    boolean opened;
    HttpInputStream inputStream;
    HttpOutputStream outputStream;
    boolean inputStreamGiven;
    boolean outputStreamGiven;
    String protocol = "http";
    String url;
    int defaultPort = 80;
    ParsedURL parsedUrl;
    String hostAndPort;
    int responseCode = -1;
    String responseMessage;
    String responseVersion;
    final OrderedProperties requestHeaders = new OrderedProperties();
    final OrderedProperties responseHeaders = new OrderedProperties();
    final OrderedProperties tunnelHeaders = new OrderedProperties();
    String method = GET;
    StreamConnection transport;
    DataOutputStream transportOutput;
    DataInputStream transportInput;
    private final StringBuffer lineBuffer = new StringBuffer(32);
    int contentLength = -1;
    int bodyLength = -1;
    int bodyRead;
    boolean chunkedResponse;
    boolean chunkedRequest;
    boolean sending;
    boolean requestFinished;
    // Why finishing the request failed: the answer's framing and length are
    // unknown, so every later call that needs the answer fails alike.
    String responseFailure;
    boolean endOfBody;
    private final byte[] readBuffer = new byte[INPUT_BUFFER_SIZE];
    private int readCount;
    private int readPosition;
    private byte[] writeBuffer;
    private int writeCount;

    private static int bufferSize(String key, int fallback, int least) {
        String text = System.getProperty(key);
        if (text != null) {
            try {
                int n = Integer.parseInt(text);
                if (n >= least) {
                    return n;
                }
            } catch (NumberFormatException e) {
                // the default stays
            }
        }
        return fallback;
    }

    protected HttpClientConnection() {
        refreshProxy();
        String server = System.getProperty("com.sun.midp.io.http.proxy");
        if (server != null && server.length() > 0) {
            proxy = server;
            proxyLogin = proxyLogin();
            proxyPassword = proxyPassword();
        }
    }

    // The platform's proxy settings: the server becomes the property above;
    // login and password stay with the natives, for this class only.
    private static native void refreshProxy();

    private static native String proxyLogin();

    private static native String proxyPassword();

    // ---------------------------------------------------------------- opening

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        parseUrl(rest);
        if (mode < 1 || mode > 3) {
            throw new IllegalArgumentException("Illegal mode");
        }
        opened = true;
        return this;
    }

    void parseUrl(String rest) {
        // A control character would end the request line early.
        if (HttpFieldSyntax.hasControl(rest)) {
            throw new IllegalArgumentException("illegal character in URL");
        }
        url = rest;
        parsedUrl = ParsedURL.parse(protocol, rest);
        if (parsedUrl.port == -1) {
            parsedUrl.port = defaultPort;
        }
        if (parsedUrl.host == null) {
            throw new IllegalArgumentException("missing host in URL");
        }
        hostAndPort = parsedUrl.host + ":" + parsedUrl.port;
        responseCode = -1;
        inputStream = null;
        outputStream = null;
    }

    // The transport to the server (or proxy); its data streams are taken
    // unless this already set them.
    protected abstract StreamConnection openTransport() throws IOException;

    protected abstract void closeTransport(StreamConnection transport, InputStream in, OutputStream out)
            throws IOException;

    void ensureOpen() throws IOException {
        if (!opened) {
            throw new IOException("Connection closed");
        }
    }

    // ---------------------------------------------------------------- request setup

    private void ensureSetup() throws IOException {
        ensureOpen();
        if (transport != null) {
            throw new IOException("connection already open");
        }
    }

    public void setRequestMethod(String method) throws IOException {
        ensureSetup();
        if (outputStream != null) {
            return;
        }
        if (!method.equals(HEAD) && !method.equals(GET) && !method.equals(POST)) {
            throw new IOException("unsupported method: " + method);
        }
        this.method = method;
    }

    public void setRequestProperty(String key, String value) throws IOException {
        ensureSetup();
        if (outputStream != null) {
            return;
        }
        if (!HttpFieldSyntax.isToken(key)) {
            throw new IllegalArgumentException("illegal key found");
        }
        if (!HttpFieldSyntax.isValue(value)) {
            throw new IllegalArgumentException("illegal value found");
        }
        setRequestField(key, value);
    }

    protected void setRequestField(String key, String value) {
        if (key.equals("Transfer-Encoding") && value.equals("chunked")) {
            chunkedRequest = true;
        }
        requestHeaders.setProperty(key, value);
    }

    public String getRequestProperty(String key) {
        return requestHeaders.getProperty(key);
    }

    public String getRequestMethod() {
        return method;
    }

    public InputStream openInputStream() throws IOException {
        ensureOpen();
        if (inputStreamGiven) {
            throw new IOException();
        }
        sendRequest(false, false);
        inputStream = new HttpInputStream(this);
        inputStreamGiven = true;
        return inputStream;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public OutputStream openOutputStream() throws IOException {
        ensureOpen();
        if (outputStreamGiven) {
            throw new IOException();
        }
        writeBuffer = new byte[OUTPUT_BUFFER_SIZE];
        outputStream = new HttpOutputStream(this);
        outputStreamGiven = true;
        return outputStream;
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    // ---------------------------------------------------------------- URL getters

    public String getURL() {
        return protocol + ":" + url;
    }

    public String getProtocol() {
        return protocol;
    }

    public String getHost() {
        return parsedUrl == null ? null : parsedUrl.host;
    }

    public String getFile() {
        return parsedUrl == null ? null : parsedUrl.path;
    }

    public String getRef() {
        return parsedUrl == null ? null : parsedUrl.fragment;
    }

    public String getQuery() {
        return parsedUrl == null ? null : parsedUrl.query;
    }

    public int getPort() {
        return parsedUrl == null ? defaultPort : parsedUrl.port;
    }

    // ---------------------------------------------------------------- response getters

    void finish() throws IOException {
        ensureOpen();
        sendRequest(false, true);
    }

    public int getResponseCode() throws IOException {
        finish();
        return responseCode;
    }

    public String getResponseMessage() throws IOException {
        finish();
        return responseMessage;
    }

    public String getHeaderField(String name) throws IOException {
        finish();
        return responseHeaders.getProperty(name.toLowerCase());
    }

    public String getHeaderField(int n) throws IOException {
        finish();
        return n < 0 || n >= responseHeaders.size() ? null : responseHeaders.getValueAt(n);
    }

    public String getHeaderFieldKey(int n) throws IOException {
        finish();
        return n < 0 || n >= responseHeaders.size() ? null : responseHeaders.getKeyAt(n);
    }

    public int getHeaderFieldInt(String name, int def) throws IOException {
        String value = getHeaderField(name);
        if (value == null) {
            return def;
        }
        try {
            return Integer.parseInt(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public long getHeaderFieldDate(String name, long def) throws IOException {
        String value = getHeaderField(name);
        if (value == null) {
            return def;
        }
        try {
            return HttpDateParser.parse(value);
        } catch (IllegalArgumentException e) {
            return def;
        }
    }

    public long getLength() {
        try {
            finish();
        } catch (IOException e) {
            // the length stays unknown
        }
        return contentLength;
    }

    public String getType() {
        try {
            return getHeaderField("content-type");
        } catch (IOException e) {
            return null;
        }
    }

    public String getEncoding() {
        try {
            return getHeaderField("content-encoding");
        } catch (IOException e) {
            return null;
        }
    }

    public long getExpiration() throws IOException {
        return getHeaderFieldDate("expires", 0);
    }

    public long getDate() throws IOException {
        return getHeaderFieldDate("date", 0);
    }

    public long getLastModified() throws IOException {
        return getHeaderFieldDate("last-modified", 0);
    }

    // ---------------------------------------------------------------- closing

    public void close() throws IOException {
        if (opened) {
            opened = false;
            closeWhenDone();
        }
    }

    void inputStreamClosed() throws IOException {
        inputStream = null;
        closeWhenDone();
    }

    void outputStreamClosed() throws IOException {
        try {
            sendRequest(false, true);
        } finally {
            outputStream = null;
            closeWhenDone();
        }
    }

    private void closeWhenDone() throws IOException {
        if (!opened && inputStream == null && outputStream == null) {
            disconnect();
        }
    }

    private void disconnect() throws IOException {
        StreamConnection t = transport;
        if (t != null) {
            transport = null;
            closeTransport(t, transportInput, transportOutput);
        }
    }

    // ---------------------------------------------------------------- proxy tunnel

    // The CONNECT exchange with the proxy before a tunnelled request; the
    // proxy's answer head is read up to MAX_LINE bytes.
    void openTunnel(OutputStream out, InputStream in) throws IOException {
        int port = parsedUrl.port == -1 ? 443 : parsedUrl.port;
        writeLine(out, "CONNECT " + parsedUrl.host + ":" + port + " HTTP/1.1");
        if (proxyLogin != null) {
            String credentials = proxyPassword != null ? proxyLogin + ":" + proxyPassword : proxyLogin;
            byte[] bytes = credentials.getBytes();
            writeLine(out, "Proxy-Authorization: Basic " + Base64.encode(bytes, 0, bytes.length));
            writeLine(out, "Cache-Control: no-cache");
            writeLine(out, "Pragma: no-cache");
            writeLine(out, "Cache-Control: no-store");
        }
        for (int i = 0; i < tunnelHeaders.size(); i++) {
            writeLine(out, tunnelHeaders.getKeyAt(i) + ": " + tunnelHeaders.getValueAt(i));
        }
        writeLine(out, "");
        out.flush();
        StringBuffer answer = new StringBuffer(64);
        boolean complete = readTunnelAnswer(in, answer);
        String failure = TUNNEL_FAILURE + (answer.length() == 0 ? "none" : answer.toString());
        if (!complete) {
            throw new IOException(failure);
        }
        int status = tunnelStatus(answer.toString());
        if (status == 500) {
            throw new javax.microedition.io.ConnectionNotFoundException(failure);
        }
        if (status != 200) {
            throw new IOException(failure);
        }
    }

    private static final String TUNNEL_FAILURE = "Error initializing HTTP tunnel connection: \n";

    // Up to the blank line after the head, whose line feed is not kept (CRs
    // are), or the end of the stream; false when the head outgrew MAX_LINE.
    private static boolean readTunnelAnswer(InputStream in, StringBuffer answer) throws IOException {
        boolean lineEmpty = false;
        while (answer.length() < MAX_LINE) {
            int c = in.read();
            if (c == -1) {
                return true;
            }
            if (c == '\n') {
                if (lineEmpty) {
                    return true;
                }
                lineEmpty = true;
            } else if (c != '\r') {
                lineEmpty = false;
            }
            answer.append((char) c);
        }
        return false;
    }

    // The status code of an "HTTP/1.0" or "HTTP/1.1" first line, else -1.
    static int tunnelStatus(String answer) {
        int end = answer.indexOf('\n');
        String line = end < 0 ? answer : answer.substring(0, end);
        if (line.endsWith("\r")) {
            line = line.substring(0, line.length() - 1);
        }
        if (!(line.startsWith("HTTP/1.0 ") || line.startsWith("HTTP/1.1 ")) || line.length() < 12
                || line.length() > 12 && line.charAt(12) != ' ') {
            return -1;
        }
        int status = 0;
        for (int i = 9; i < 12; i++) {
            char c = line.charAt(i);
            if (c < '0' || c > '9') {
                return -1;
            }
            status = status * 10 + c - '0';
        }
        return status;
    }

    private static void writeLine(OutputStream out, String line) throws IOException {
        byte[] bytes = (line + "\r\n").getBytes();
        out.write(bytes, 0, bytes.length);
    }

    // ---------------------------------------------------------------- sending

    void sendRequest(boolean chunkFlush, boolean finish) throws IOException {
        if (responseFailure != null) {
            throw new IOException(responseFailure);
        }
        if (sending || requestFinished) {
            return;
        }
        sending = true;
        try {
            if (chunkFlush) {
                chunkedRequest = true;
            }
            if (transport == null) {
                transport = openTransport();
                if (transportOutput == null) {
                    transportOutput = transport.openDataOutputStream();
                }
                if (transportInput == null) {
                    transportInput = transport.openDataInputStream();
                }
                sendHead();
            }
            sendBodyPart();
            if (finish) {
                finishRequest();
            }
        } finally {
            sending = false;
        }
    }

    private void sendHead() throws IOException {
        StringBuffer head = new StringBuffer(256);
        writeRequestLine(head);
        writeHeaders(head);
        transportOutput.write(head.toString().getBytes("ISO8859_1"));
    }

    private void writeRequestLine(StringBuffer head) throws IOException {
        head.append(method).append(' ');
        if (proxy != null && !tunnel) {
            head.append(protocol).append("://").append(parsedUrl.authority);
        }
        HttpFieldSyntax.appendTarget(head, parsedUrl.path == null ? "/" : parsedUrl.path);
        if (parsedUrl.query != null) {
            HttpFieldSyntax.appendTarget(head.append('?'), parsedUrl.query);
        }
        head.append(" HTTP/1.1\r\n");
    }

    private void writeHeaders(StringBuffer head) throws IOException {
        if (!chunkedRequest && requestHeaders.getProperty("Content-Length") == null) {
            setRequestField("Content-Length", String.valueOf(writeCount));
        }
        setRequestField("Host", parsedUrl.authority);
        // The transport is never reused: the server need not keep it open.
        setRequestField("Connection", "close");
        String ua = requestHeaders.getProperty("User-Agent");
        boolean decorate = ua == null;
        if (decorate) {
            ua = UserAgent.get();
        }
        if (!TaskManager.currentSuiteCall()) {
            ua = ua == null ? MARK : ua + " " + MARK;
        }
        if (decorate) {
            ua = property("microedition.ua.prefix") + ua + property("microedition.ua.postfix");
        }
        if (chunkedRequest) {
            setRequestField("Transfer-Encoding", "chunked");
        }
        if (proxy != null && !tunnel) {
            if (proxyLogin != null) {
                String credentials = proxyPassword != null ? proxyLogin + ":" + proxyPassword : proxyLogin;
                byte[] bytes = credentials.getBytes();
                setRequestField("Proxy-Authorization", "Basic " + Base64.encode(bytes, 0, bytes.length));
            }
            setRequestField("Cache-Control", "no-cache");
            setRequestField("Pragma", "no-cache");
            setRequestField("Cache-Control", "no-store");
        }
        boolean uaWritten = false;
        for (int i = 0; i < requestHeaders.size(); i++) {
            String key = requestHeaders.getKeyAt(i);
            if (key.equals("Content-Length")) {
                if (chunkedRequest) {
                    continue;
                }
                head.append("Content-Length: ").append(outputStreamGiven ? writeCount : 0);
            } else if (key.equals("User-Agent")) {
                head.append("User-Agent: ").append(ua);
                uaWritten = true;
            } else {
                head.append(key).append(": ").append(requestHeaders.getValueAt(i));
            }
            head.append("\r\n");
        }
        if (!uaWritten) {
            head.append("User-Agent: ").append(ua).append("\r\n");
        }
        head.append("\r\n");
    }

    // An unset property adds nothing.
    private static String property(String key) {
        String value = System.getProperty(key);
        return value == null ? "" : value;
    }

    private void sendBodyPart() throws IOException {
        if (writeBuffer == null || writeCount == 0) {
            return;
        }
        if (!chunkedRequest) {
            transportOutput.write(writeBuffer, CHUNK_HEAD, writeCount);
        } else {
            String size = Integer.toHexString(writeCount);
            int start = CHUNK_HEAD - 2 - size.length();
            for (int i = 0; i < size.length(); i++) {
                writeBuffer[start + i] = (byte) size.charAt(i);
            }
            writeBuffer[CHUNK_HEAD - 2] = '\r';
            writeBuffer[CHUNK_HEAD - 1] = '\n';
            writeBuffer[CHUNK_HEAD + writeCount] = '\r';
            writeBuffer[CHUNK_HEAD + writeCount + 1] = '\n';
            transportOutput.write(writeBuffer, start, size.length() + 2 + writeCount + 2);
        }
        writeCount = 0;
    }

    private void finishRequest() throws IOException {
        requestFinished = true;
        try {
            if (chunkedRequest) {
                transportOutput.write(LAST_CHUNK);
            }
            transportOutput.flush();
            readResponseHead();
        } catch (IOException e) {
            responseFailure = e.getMessage() == null ? "" : e.getMessage();
            contentLength = -1;
            throw e;
        }
    }

    private static final byte[] LAST_CHUNK = {'0', '\r', '\n', '\r', '\n'};

    // ---------------------------------------------------------------- writing the body

    int writeBytes(byte[] b, int off, int len) throws IOException {
        if (requestFinished) {
            throw new IllegalStateException("Write attempted after request finished");
        }
        if (writeCount == MAX_CHUNK_DATA) {
            sendRequest(true, false);
        }
        int n = Math.min(len, MAX_CHUNK_DATA - writeCount);
        System.arraycopy(b, off, writeBuffer, CHUNK_HEAD + writeCount, n);
        writeCount += n;
        return n;
    }

    void flushOutput() throws IOException {
        if (writeCount > 0) {
            sendRequest(true, false);
        }
    }

    // ---------------------------------------------------------------- response head

    // Interim answers (1xx but 101) are passed over; their headers stay
    // listed ahead of the final ones.
    private void readResponseHead() throws IOException {
        for (int interim = 0;; interim++) {
            readStatusLine();
            readHeaders();
            if (responseCode < 100 || responseCode > 199 || responseCode == 101) {
                break;
            }
            if (interim == MAX_INTERIM) {
                throw new IOException("too many interim responses");
            }
        }
        startBody();
    }

    String readLine() throws IOException {
        try {
            for (;;) {
                int c = transportInput.read();
                if (c == -1) {
                    return null;
                }
                if (c == '\n') {
                    return lineBuffer.toString();
                }
                if (c != '\r') {
                    if (lineBuffer.length() == MAX_LINE) {
                        throw new IOException("line too long");
                    }
                    lineBuffer.append((char) c);
                }
            }
        } finally {
            lineBuffer.setLength(0);
        }
    }

    private void readStatusLine() throws IOException {
        responseCode = -1;
        responseMessage = null;
        String line = readLine();
        if (line != null && line.length() == 0) {
            line = readLine();
        }
        if (line == null) {
            throw new IOException("response empty");
        }
        int space = line.indexOf(' ');
        if (space < 0) {
            throw new IOException("cannot find status code in response: " + first10(line));
        }
        String version = line.substring(0, space);
        if (!version.startsWith("HTTP")) {
            throw new IOException("response does not start with HTTP it starts with: " + first10(version));
        }
        responseVersion = version;
        String rest = line.substring(space + 1);
        // Servers may leave the reason phrase out altogether.
        int second = rest.indexOf(' ');
        responseCode = statusCode(second < 0 ? rest : rest.substring(0, second));
        responseMessage = second < 0 ? "" : rest.substring(second + 1);
    }

    private static String first10(String s) {
        return s.length() > 10 ? s.substring(0, 10) : s;
    }

    private static int statusCode(String text) throws IOException {
        if (text.length() != 3) {
            throw new IOException("status code in response is not a number");
        }
        for (int i = 0; i < 3; i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                throw new IOException("status code in response is not a number");
            }
        }
        return Integer.parseInt(text);
    }

    private void readHeaders() throws IOException {
        readCount = 0;
        readPosition = 0;
        bodyRead = 0;
        bodyLength = -1;
        chunkedResponse = false;
        endOfBody = false;
        contentLength = -1;
        boolean first = true;
        for (;;) {
            String line;
            try {
                line = readLine();
            } catch (IOException e) {
                throw new IOException(e.getMessage());
            }
            if (line == null) {
                throw new IOException("unexpected end of stream");
            }
            if (line.length() == 0) {
                break;
            }
            char c = line.charAt(0);
            if (!first && (c == ' ' || c == '\t')) {
                int last = responseHeaders.size() - 1;
                String value = responseHeaders.getValueAt(last) + "\r\n" + line;
                if (value.length() > MAX_LINE) {
                    throw new IOException("header field too long");
                }
                responseHeaders.setPropertyAt(last, value);
                continue;
            }
            first = false;
            int colon = line.indexOf(':');
            if (colon < 0) {
                throw new IOException("malformed header field " + line);
            }
            if (colon == 0) {
                throw new IOException("malformed header field, no key " + line);
            }
            String key = line.substring(0, colon).toLowerCase();
            String value = line.substring(colon + 1).trim();
            if (key.equals("transfer-encoding")) {
                chunkedResponse = lastCodingChunked(value);
            } else if (key.equals("content-length")) {
                contentLength = lengthValue(value, contentLength);
            }
            if (responseHeaders.size() == MAX_FIELDS) {
                throw new IOException("too many header fields");
            }
            responseHeaders.addProperty(key, value);
        }
    }

    // Chunked framing applies when chunked is the last coding applied.
    private static boolean lastCodingChunked(String value) {
        String last = value.substring(value.lastIndexOf(',') + 1).trim();
        return "chunked".startsWith(last.toLowerCase());
    }

    // A length is one decimal number; a list of equal ones ("5, 5") and a
    // repeat of the same value count as one. Any other value leaves the
    // body's end unknown: reading on would cut the body short or wait for
    // a close that a keep-alive server never makes.
    private static int lengthValue(String value, int previous) throws IOException {
        int n = previous;
        int start = 0;
        for (;;) {
            int comma = value.indexOf(',', start);
            int end = comma < 0 ? value.length() : comma;
            int one = decimal(value.substring(start, end).trim());
            if (one < 0) {
                throw new IOException("invalid content length \"" + value + "\"");
            }
            if (n >= 0 && one != n) {
                throw new IOException("conflicting content lengths");
            }
            n = one;
            if (comma < 0) {
                return n;
            }
            start = comma + 1;
        }
    }

    // The value of digits only, within int range; else -1.
    private static int decimal(String text) {
        if (text.length() == 0) {
            return -1;
        }
        int n = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9' || n > (Integer.MAX_VALUE - (c - '0')) / 10) {
                return -1;
            }
            n = n * 10 + c - '0';
        }
        return n;
    }

    // Answers to HEAD, interim answers, 204 and 304 never carry a body,
    // whatever their headers say: reading one would wait for a close that
    // a keep-alive server never makes.
    private boolean hasNoBody() {
        return method.equals(HEAD) || responseCode / 100 == 1 || responseCode == 204 || responseCode == 304;
    }

    private void startBody() throws IOException {
        if (hasNoBody()) {
            bodyLength = 0;
        } else if (chunkedResponse) {
            bodyLength = readChunkSize();
        } else {
            bodyLength = contentLength;
        }
        endOfBody = bodyLength == 0;
    }

    private int readChunkSize() throws IOException {
        String line;
        try {
            line = readLine();
        } catch (IOException e) {
            line = null;
        }
        if (line == null) {
            throw new IOException("No Chunk Size");
        }
        int end = 0;
        while (end < line.length() && Character.digit(line.charAt(end), 16) >= 0) {
            end++;
        }
        try {
            if (end == 0) {
                throw new NumberFormatException();
            }
            return Integer.parseInt(line.substring(0, end), 16);
        } catch (NumberFormatException e) {
            throw new IOException("invalid chunk size number format");
        }
    }

    private void readChunkEnd() throws IOException {
        if (transportInput.read() != '\r' || transportInput.read() != '\n') {
            throw new IOException("bad chunk terminator");
        }
    }

    // ---------------------------------------------------------------- reading the body

    int readBytes(byte[] b, int off, int len) throws IOException {
        if (endOfBody) {
            return -1;
        }
        sendRequest(false, true);
        if (bodyLength >= 0) {
            return readBounded(b, off, len);
        }
        int held = readCount - readPosition;
        if (held > 0) {
            return copyHeld(b, off, len);
        }
        if (len >= INPUT_BUFFER_SIZE) {
            int n = transportInput.read(b, off, len);
            if (n == -1) {
                endOfBody = true;
            }
            return n;
        }
        int n = transportInput.read(readBuffer, 0, readBuffer.length);
        if (n == -1) {
            endOfBody = true;
            return -1;
        }
        readCount = n;
        readPosition = 0;
        return copyHeld(b, off, len);
    }

    private int copyHeld(byte[] b, int off, int len) {
        int n = Math.min(len, readCount - readPosition);
        System.arraycopy(readBuffer, readPosition, b, off, n);
        readPosition += n;
        if (readPosition == readCount) {
            readPosition = readCount = 0;
        }
        return n;
    }

    private int readBounded(byte[] b, int off, int len) throws IOException {
        int count;
        if (readCount > readPosition) {
            count = copyHeld(b, off, len);
        } else if (bodyLength == 0) {
            endOfBody = true;
            return -1;
        } else {
            int remaining = bodyLength - bodyRead;
            if (remaining <= 0) {
                count = -1;
            } else {
                int n;
                boolean direct = len >= remaining || len >= INPUT_BUFFER_SIZE;
                if (direct) {
                    n = transportInput.read(b, off, Math.min(len, remaining));
                } else {
                    n = transportInput.read(readBuffer, 0, Math.min(INPUT_BUFFER_SIZE, remaining));
                }
                if (n == -1) {
                    endOfBody = true;
                    throw new IOException("unexpected end of stream");
                }
                bodyRead += n;
                if (direct) {
                    count = n;
                } else {
                    readCount = n;
                    readPosition = 0;
                    count = copyHeld(b, off, len);
                }
            }
        }
        if (bodyLength != 0 && bodyRead == bodyLength) {
            if (chunkedResponse) {
                readChunkEnd();
                bodyLength = readChunkSize();
                bodyRead = 0;
            } else {
                bodyLength = 0;
                bodyRead = 0;
            }
        }
        return count;
    }

    int available() throws IOException {
        sendRequest(false, true);
        if (!requestFinished || endOfBody) {
            return 0;
        }
        int waiting = transportInput.available();
        if (chunkedResponse) {
            waiting = Math.min(waiting, bodyLength - bodyRead);
        }
        return waiting + readCount - readPosition;
    }
}
