package com.vylo.net;

import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Digest;
import com.vylo.crypto.PseudoRandom;
import com.vylo.crypto.RsaKey;
import com.vylo.security.RootStore;
import com.vylo.security.X509Certificate;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.pki.CertificateException;

// The client side of the SSL 3.0 handshake over a fresh record layer: RSA
// key exchange with RC4 suites, the server chain checked against the SSL
// roots, sessions resumed from SslSessionCache when the server agrees.
public final class SslHandshake {
    private static final int CLIENT_HELLO = 1;
    private static final int SERVER_HELLO = 2;
    private static final int CERTIFICATE = 11;
    private static final int SERVER_KEY_EXCHANGE = 12;
    private static final int CERTIFICATE_REQUEST = 13;
    private static final int SERVER_HELLO_DONE = 14;
    private static final int CLIENT_KEY_EXCHANGE = 16;
    private static final int FINISHED = 20;

    // List length 4, suites 0x0005 and 0x0004, one compression method: null.
    // No export suite: its 512-bit temporary key can be factored.
    private static final byte[] SUITES_AND_COMPRESSION = {0, 4, 0, 5, 0, 4, 1, 0};
    private static final byte[] FINISHED_HEADER = {FINISHED, 0, 0, 36};
    private static final byte[] CLIENT_SENDER = {0x43, 0x4c, 0x4e, 0x54};  // "CLNT"
    private static final byte[] SERVER_SENDER = {0x53, 0x52, 0x56, 0x52};  // "SRVR"
    private static final int KEY_ENCIPHERMENT = 4;
    private static final int SERVER_AUTH = 2;
    // RFC 6101 session ids hold at most 32 bytes.
    private static final int LONGEST_SESSION_ID = 32;
    // A handshake message may span records, up to this many bytes in all.
    static final int LONGEST_MESSAGE = 65536;

    private final SslRecord record;
    private final String host;
    private final int port;
    private final PseudoRandom random;
    private SslSessionCache cached;
    private byte[] serverSessionId;
    private final byte[] clientRandom = new byte[32];
    private final byte[] serverRandom = new byte[32];
    private byte version;
    private byte role;
    private byte suite;
    private String suiteName;
    private boolean clientCertRequested;
    private byte[] preMaster;
    private byte[] master;
    private RsaKey exchangeKey;
    private X509Certificate serverCertificate;
    private final Digest md5;
    private final Digest sha;
    private boolean resumed;
    // Unread handshake bytes: data[next .. next + remaining); the message
    // last returned starts at messageStart.
    private byte[] data;
    private int messageStart;
    private int next;
    private int remaining;

    public SslHandshake(String host, int port, SslRecord record) {
        this.host = new String(host);
        this.port = port;
        this.record = record;
        try {
            md5 = Digest.getInstance(Digest.MD5);
            sha = Digest.getInstance(Digest.SHA1);
            random = PseudoRandom.getInstance(PseudoRandom.DIGEST_GENERATOR);
        } catch (CryptoFailure e) {
            throw new RuntimeException(e.getMessage());
        }
    }

    public X509Certificate getServerCertificate() {
        return serverCertificate;
    }

    public String getCipherSuiteName() {
        return suiteName;
    }

    public boolean isResumed() {
        return resumed;
    }

    // ---------------------------------------------------------------- driver

    public void run(int role) throws IOException {
        version = 0x30;
        this.role = (byte) role;
        try {
            sendClientHello();
            if (receiveServerHello() < 0) {
                fail("Bad ServerHello");
            }
            byte[] proposed = cached == null ? null : cached.getSessionId();
            if (serverSessionId != null && proposed != null && proposed.length == serverSessionId.length
                    && Bytes.rangeEquals(proposed, 0, serverSessionId, 0, proposed.length)) {
                resume();
            } else {
                fullHandshake();
            }
            SslSessionCache.add(host, port, serverSessionId, master, serverCertificate);
        } finally {
            SslRecord.clearBytes(preMaster);
            SslRecord.clearBytes(master);
        }
    }

    private void resume() throws IOException {
        resumed = true;
        master = cached.getMasterSecret();
        serverCertificate = cached.getCertificate();
        deriveKeys();
        if (receiveChangeCipherSpec() < 0) {
            fail("Bad ChangeCipherSpec");
        }
        if (receiveFinished() < 0) {
            fail("Bad Finished");
        }
        sendChangeCipherSpec();
        sendFinished();
    }

    private void fullHandshake() throws IOException {
        try {
            if (receiveCertificate() < 0) {
                fail("Corrupt server certificate message");
            }
            if (receiveServerKeyExchange() < 0) {
                fail("Bad ServerKeyExchange");
            }
        } catch (CertificateException e) {
            abort(e);
        }
        receiveCertificateRequest();
        if (receiveServerHelloDone() < 0) {
            fail("Bad ServerHelloDone");
        }
        sendClientKeyExchange();
        computeMasterSecret();
        deriveKeys();
        sendChangeCipherSpec();
        sendFinished();
        if (receiveChangeCipherSpec() < 0) {
            fail("Bad ChangeCipherSpec");
        }
        if (receiveFinished() < 0) {
            fail("Bad Finished");
        }
    }

    private void deriveKeys() throws IOException {
        try {
            record.deriveKeys(clientRandom, serverRandom, suite, master);
        } catch (Exception e) {
            fail("Record.init() caught " + e.getMessage());
        }
    }

    private void fail(String text) throws IOException {
        abort(new IOException(text));
    }

    // A handshake_failure alert, and the session the server named forgotten.
    private void abort(IOException e) throws IOException {
        try {
            record.sendAlert(SslRecord.FATAL, SslRecord.HANDSHAKE_FAILURE);
            if (serverSessionId != null) {
                SslSessionCache.drop(host, port, serverSessionId);
            }
        } catch (Exception ignored) {
        }
        throw e;
    }

    // ---------------------------------------------------------------- messages

    // The length of the next message when it has the wanted type, else -1
    // and the message stays unread. A message may continue in later records.
    private int getNextMessage(int type) throws IOException {
        if (remaining == 0) {
            data = new byte[0];
            next = 0;
            append();
        }
        if ((data[next] & 0xff) != type) {
            return -1;
        }
        while (remaining < 4) {
            append();
        }
        int total = 4 + int24(data, next + 1);
        if (total > LONGEST_MESSAGE) {
            throw new IOException("Handshake message too long");
        }
        while (remaining < total) {
            append();
        }
        messageStart = next;
        next += total;
        remaining -= total;
        return total;
    }

    // Adds the next handshake record's plaintext to the unread bytes.
    private void append() throws IOException {
        record.handleRecord(true, SslRecord.HANDSHAKE);
        int length = record.currentPlaintextLength();
        if (length <= 0) {
            throw new IOException("getNextMsg refill failed");
        }
        byte[] joined = new byte[remaining + length];
        System.arraycopy(data, next, joined, 0, remaining);
        System.arraycopy(record.currentBody(), 0, joined, remaining, length);
        data = joined;
        next = 0;
        remaining = joined.length;
    }

    private static int int24(byte[] b, int at) {
        return (b[at] & 0xff) << 16 | (b[at + 1] & 0xff) << 8 | (b[at + 2] & 0xff);
    }

    private static int int16(byte[] b, int at) {
        return (b[at] & 0xff) << 8 | (b[at + 1] & 0xff);
    }

    private void hash(byte[] message, int offset, int length) {
        md5.update(message, offset, length);
        sha.update(message, offset, length);
    }

    private void send(byte[] message) throws IOException {
        hash(message, 0, message.length);
        record.write(SslRecord.HANDSHAKE, message, 0, message.length);
    }

    private void sendClientHello() throws IOException {
        cached = SslSessionCache.find(host, port);
        byte[] id = cached == null ? null : cached.getSessionId();
        int idLength = id == null ? 0 : id.length;
        try {
            random.nextBytes(clientRandom, 0, 32);
        } catch (CryptoFailure e) {
            throw new IOException(e.getMessage());
        }
        int bodyLength = 2 + 32 + 1 + idLength + SUITES_AND_COMPRESSION.length;
        byte[] hello = new byte[4 + bodyLength];
        hello[0] = CLIENT_HELLO;
        hello[3] = (byte) bodyLength;
        hello[4] = (byte) (version >> 4);
        hello[5] = (byte) (version & 15);
        System.arraycopy(clientRandom, 0, hello, 6, 32);
        hello[38] = (byte) idLength;
        if (idLength > 0) {
            System.arraycopy(id, 0, hello, 39, idLength);
        }
        System.arraycopy(SUITES_AND_COMPRESSION, 0, hello, 39 + idLength, SUITES_AND_COMPRESSION.length);
        send(hello);
    }

    private int receiveServerHello() throws IOException {
        int total = getNextMessage(SERVER_HELLO);
        if (total < 42) {
            return -1;
        }
        int s = messageStart;
        if (data[s + 4] != (version >> 4) || data[s + 5] != (version & 15)) {
            return -1;
        }
        int idLength = data[s + 38] & 0xff;
        if (idLength > LONGEST_SESSION_ID || 39 + idLength + 3 > total) {
            return -1;
        }
        int chosen = int16(data, s + 39 + idLength);
        if ((chosen != 4 && chosen != 5) || data[s + 41 + idLength] != 0) {
            return -1;
        }
        System.arraycopy(data, s + 6, serverRandom, 0, 32);
        if (idLength > 0) {
            serverSessionId = new byte[idLength];
            System.arraycopy(data, s + 39, serverSessionId, 0, idLength);
        }
        suite = (byte) chosen;
        suiteName = chosen == 4 ? "TLS_RSA_WITH_RC4_128_MD5" : "TLS_RSA_WITH_RC4_128_SHA";
        hash(data, s, total);
        return 0;
    }

    private int receiveCertificate() throws IOException {
        int total = getNextMessage(CERTIFICATE);
        if (total < 7) {
            return -1;
        }
        int s = messageStart;
        int listLength = int24(data, s + 4);
        if (7 + listLength > total) {
            return -1;
        }
        X509Certificate first = verifyServerChain(data, s + 7, s + 7 + listLength,
                SslStreamConnection.sslRootStore());
        if (first == null) {
            return -1;
        }
        serverCertificate = first;
        hash(data, s, total);
        return 0;
    }

    // The first certificate of the chain, null for an empty chain.
    private static X509Certificate verifyServerChain(byte[] bytes, int start, int end, RootStore store)
            throws IOException {
        if (store == null) {
            throw new IllegalArgumentException("no trusted certificate store given");
        }
        Vector chain = new Vector(10);
        int at = start;
        while (at < end - 3) {
            int length = int24(bytes, at);
            at += 3;
            if (length > end - at) {
                throw new IOException("SSL certificate length too long");
            }
            chain.addElement(X509Certificate.parse(bytes, at, length));
            at += length;
        }
        if (chain.isEmpty()) {
            return null;
        }
        X509Certificate.verify(chain, -1, SERVER_AUTH, store);
        return (X509Certificate) chain.elementAt(0);
    }

    // RSA suites take the certificate's key; a ServerKeyExchange is refused
    // (RFC 6101 forbids it there).
    private int receiveServerKeyExchange() throws IOException {
        exchangeKey = serverCertificate.getPublicKey();
        if (getNextMessage(SERVER_KEY_EXCHANGE) >= 0) {
            return -1;
        }
        serverCertificate.checkUsage(KEY_ENCIPHERMENT, -1);
        return 0;
    }

    private void receiveCertificateRequest() throws IOException {
        int total = getNextMessage(CERTIFICATE_REQUEST);
        if (total >= 0) {
            hash(data, messageStart, total);
            clientCertRequested = true;
        }
    }

    private int receiveServerHelloDone() throws IOException {
        if (getNextMessage(SERVER_HELLO_DONE) != 4) {
            return -1;
        }
        hash(data, messageStart, 4);
        return 0;
    }

    private void sendClientKeyExchange() throws IOException {
        if (clientCertRequested) {
            record.sendAlert(SslRecord.FATAL, SslRecord.NO_CERTIFICATE);
            throw new IOException("No client cert");
        }
        int k = exchangeKey.blockLength();
        byte[] message = new byte[4 + k];
        message[0] = CLIENT_KEY_EXCHANGE;
        message[1] = (byte) (k >> 16);
        message[2] = (byte) (k >> 8);
        message[3] = (byte) k;
        try {
            preMaster = new byte[48];
            random.nextBytes(preMaster, 0, 48);
            preMaster[0] = (byte) (version >> 4);
            preMaster[1] = (byte) (version & 15);
            Cipher rsa = Cipher.getInstance(Cipher.RSA);
            rsa.init(exchangeKey, Cipher.MODE_ENCRYPT);
            if (rsa.doFinal(preMaster, 0, 48, message, 4) != k) {
                throw new IOException("RSA result too short");
            }
        } catch (Exception e) {
            throw new IOException("premaster encryption caught " + e.getMessage());
        }
        send(message);
    }

    // master i = MD5(pre-master || SHA-1(salt i || pre-master || client
    // random || server random)), i = 0, 1, 2.
    private void computeMasterSecret() throws IOException {
        byte[] seed = new byte[48 + 64];
        System.arraycopy(preMaster, 0, seed, 0, 48);
        System.arraycopy(clientRandom, 0, seed, 48, 32);
        System.arraycopy(serverRandom, 0, seed, 80, 32);
        try {
            master = SslRecord.keyBlock(preMaster, seed, 48);
        } catch (CryptoFailure e) {
            throw new IOException("No MD5 or SHA");
        } finally {
            SslRecord.clearBytes(seed);
        }
    }

    private void sendChangeCipherSpec() throws IOException {
        byte[] one = {1};
        record.write(SslRecord.CHANGE_CIPHER_SPEC, one, 0, 1);
    }

    // MD5 and SHA-1 of the messages so far, the sender and the master
    // secret, each wrapped once more with the master secret and the pads.
    private byte[] computeFinished(int sender) {
        byte[] senderBytes = sender == SslRecord.CLIENT ? CLIENT_SENDER : SERVER_SENDER;
        byte[] out = new byte[36];
        finishedPart(md5.clone(), senderBytes, 48, out, 0);
        finishedPart(sha.clone(), senderBytes, 40, out, 16);
        return out;
    }

    private void finishedPart(Digest h, byte[] sender, int padLength, byte[] out, int offset) {
        byte[] inner = new byte[h.getDigestLength()];
        h.update(sender, 0, 4);
        h.update(master, 0, master.length);
        h.digest(SslRecord.PAD_1, 0, padLength, inner, 0);
        h.update(master, 0, master.length);
        h.update(SslRecord.PAD_2, 0, padLength);
        h.digest(inner, 0, inner.length, out, offset);
    }

    private void sendFinished() throws IOException {
        byte[] message = new byte[40];
        System.arraycopy(FINISHED_HEADER, 0, message, 0, 4);
        System.arraycopy(computeFinished(role), 0, message, 4, 36);
        send(message);
    }

    private int receiveChangeCipherSpec() throws IOException {
        if (remaining > 0) {
            return -1;
        }
        record.handleRecord(true, SslRecord.CHANGE_CIPHER_SPEC);
        if (record.currentPlaintextLength() != 1 || record.currentBody()[0] != 1) {
            return -1;
        }
        return 0;
    }

    private int receiveFinished() throws IOException {
        int total = getNextMessage(FINISHED);
        if (total != 40 || !Bytes.rangeEquals(data, messageStart + 4, computeFinished(1 - role), 0, 36)) {
            return -1;
        }
        hash(data, messageStart, total);
        return 0;
    }
}
