package com.vylo.net;

import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Digest;
import com.vylo.crypto.Key;
import com.vylo.crypto.KeyFactory;
import com.vylo.crypto.SecretKey;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The SSL 3.0 record protocol of the client: frames, MACs and RC4-encrypts
// records to the transport, reads, checks and decrypts them from it, and
// derives the connection keys from the master secret. Only stream ciphers
// exist here: no padding, no IV, no compression.
public final class SslRecord {
    public static final int CHANGE_CIPHER_SPEC = 20;
    public static final int ALERT = 21;
    public static final int HANDSHAKE = 22;
    public static final int APPLICATION_DATA = 23;

    public static final int WARNING = 1;
    public static final int FATAL = 2;
    public static final int CLOSE_NOTIFY = 0;
    public static final int UNEXPECTED_MESSAGE = 10;
    public static final int BAD_RECORD_MAC = 20;
    public static final int HANDSHAKE_FAILURE = 40;
    public static final int NO_CERTIFICATE = 41;

    public static final int CLIENT = 1;

    // RFC 6101 allows a ciphertext fragment of at most 2^14 + 2048 bytes.
    static final int LONGEST_BODY = 16384 + 2048;

    static final byte[] PAD_1 = new byte[48];
    static final byte[] PAD_2 = new byte[48];
    // Salts of the key block: "A", "BB", "CCC" ... up to seven letters.
    static final byte[][] SALTS = new byte[7][];

    static {
        for (int i = 0; i < 48; i++) {
            PAD_1[i] = 0x36;
            PAD_2[i] = 0x5c;
        }
        for (int i = 0; i < SALTS.length; i++) {
            SALTS[i] = new byte[i + 1];
            for (int n = 0; n <= i; n++) {
                SALTS[i][n] = (byte) (0x41 + i);
            }
        }
    }

    private final InputStream in;
    private final OutputStream out;
    private byte[] clientMacSecret;
    private byte[] serverMacSecret;
    private byte[] clientWriteKey;
    private byte[] serverWriteKey;
    private long clientSequence;
    private long serverSequence;
    private final byte role;
    private boolean readProtected;
    private boolean writeProtected;
    // One digest per direction: the reading and the writing thread never
    // share one.
    private Digest clientMac;
    private Digest serverMac;
    private byte macSize;
    private int padLength;
    private Cipher writeCipher;
    private Cipher readCipher;
    private SecretKey clientKey;
    private SecretKey serverKey;
    private final byte version = 0x30;
    private final byte[] header = new byte[5];
    private int headerRead;
    private int bodyLength = -1;  // -1 until the header is complete
    private int bodyRead;
    private boolean shutDown;
    private byte[] body;
    private int plaintextLength;

    public SslRecord(int role, InputStream in, OutputStream out) {
        this.role = (byte) role;
        this.in = in;
        this.out = out;
    }

    // The last record's type, its body (plaintext at the start) and the
    // plaintext's length: 0 without a record, -1 at end of stream.
    public int currentType() {
        return header[0];
    }

    public byte[] currentBody() {
        return body;
    }

    public int currentPlaintextLength() {
        return plaintextLength;
    }

    // ---------------------------------------------------------------- keys

    public void deriveKeys(byte[] clientRandom, byte[] serverRandom, int suite, byte[] masterSecret)
            throws CryptoFailure {
        int digestAlgorithm;
        int keyMaterial = 16;
        // Export suites are refused: their 40-bit keys can be searched.
        switch (suite) {
            case 4:
                digestAlgorithm = Digest.MD5;
                macSize = 16;
                padLength = 48;
                break;
            case 5:
                digestAlgorithm = Digest.SHA1;
                macSize = 20;
                padLength = 40;
                break;
            default:
                throw new RuntimeException("Unsupported suite");
        }
        byte[] seed = new byte[masterSecret.length + 64];
        System.arraycopy(masterSecret, 0, seed, 0, masterSecret.length);
        System.arraycopy(serverRandom, 0, seed, masterSecret.length, 32);
        System.arraycopy(clientRandom, 0, seed, masterSecret.length + 32, 32);
        int needed = 2 * (macSize + keyMaterial);
        byte[] block = keyBlock(masterSecret, seed, (needed + 15) / 16 * 16);
        clientMacSecret = slice(block, 0, macSize);
        serverMacSecret = slice(block, macSize, macSize);
        clientWriteKey = slice(block, 2 * macSize, keyMaterial);
        serverWriteKey = slice(block, 2 * macSize + keyMaterial, keyMaterial);
        clearBytes(block);
        clientMac = Digest.getInstance(digestAlgorithm);
        serverMac = Digest.getInstance(digestAlgorithm);
        clientKey = secretKey(clientWriteKey);
        serverKey = secretKey(serverWriteKey);
        writeCipher = Cipher.getInstance(Cipher.RC4);
        writeCipher.init(clientKey, Cipher.MODE_ENCRYPT);
        readCipher = Cipher.getInstance(Cipher.RC4);
        readCipher.init(serverKey, Cipher.MODE_DECRYPT);
    }

    // Block i = MD5(master || SHA-1(salt i || seed)).
    static byte[] keyBlock(byte[] secret, byte[] seed, int length) throws CryptoFailure {
        Digest md5 = Digest.getInstance(Digest.MD5);
        Digest sha = Digest.getInstance(Digest.SHA1);
        byte[] inner = new byte[20];
        byte[] block = new byte[length];
        for (int i = 0; i < length / 16; i++) {
            sha.update(SALTS[i], 0, SALTS[i].length);
            sha.digest(seed, 0, seed.length, inner, 0);
            md5.update(secret, 0, secret.length);
            md5.digest(inner, 0, inner.length, block, 16 * i);
        }
        return block;
    }

    private static SecretKey secretKey(byte[] bytes) throws CryptoFailure {
        SecretKey key = (SecretKey) KeyFactory.create(Key.SECRET, 8 * bytes.length);
        key.setKey(bytes, 0);
        return key;
    }

    private static byte[] slice(byte[] bytes, int offset, int length) {
        byte[] part = new byte[length];
        System.arraycopy(bytes, offset, part, 0, length);
        return part;
    }

    static void clearBytes(byte[] bytes) {
        if (bytes != null) {
            for (int i = 0; i < bytes.length; i++) {
                bytes[i] = 0;
            }
        }
    }

    // ---------------------------------------------------------------- sending

    // Locked: the reading side sends alerts while another thread may write,
    // and both run the write cipher and the client sequence number.
    public synchronized void write(int type, byte[] buffer, int offset, int length) throws IOException {
        if (shutDown) {
            throw new IOException("Server has shutdown the connection");
        }
        byte[] record = new byte[5 + length];
        record[0] = (byte) type;
        record[1] = (byte) (version >> 4);
        record[2] = (byte) (version & 15);
        record[3] = (byte) (length >> 8);
        record[4] = (byte) length;
        System.arraycopy(buffer, offset, record, 5, length);
        if (writeProtected) {
            record = encode(record);
        }
        out.write(record, 0, record.length);
        out.flush();
        if (type == CHANGE_CIPHER_SPEC) {
            writeProtected = true;
        }
    }

    private byte[] encode(byte[] record) throws IOException {
        int length = record.length - 5;
        int bodyLength = length + macSize;
        byte[] protectedRecord = new byte[5 + bodyLength];
        System.arraycopy(record, 0, protectedRecord, 0, record.length);
        if (macSize > 0) {
            byte[] mac = computeMac(role, record[0], record, 5, length);
            System.arraycopy(mac, 0, protectedRecord, record.length, macSize);
        }
        try {
            writeCipher.update(protectedRecord, 5, bodyLength, protectedRecord, 5);
        } catch (CryptoFailure e) {
            throw new IOException("Encode caught " + e.getMessage());
        }
        protectedRecord[3] = (byte) (bodyLength >> 8);
        protectedRecord[4] = (byte) bodyLength;
        nextSequence(role);
        return protectedRecord;
    }

    // The SSL 3.0 MAC: H(secret || pad2 || H(secret || pad1 || seq || type
    // || length || data)). The version is not part of it.
    byte[] computeMac(int direction, int type, byte[] data, int offset, int length) {
        boolean client = direction == CLIENT;
        Digest h = client ? clientMac : serverMac;
        byte[] secret = client ? clientMacSecret : serverMacSecret;
        byte[] fields = new byte[11];
        System.arraycopy(Bytes.fromLong(client ? clientSequence : serverSequence), 0, fields, 0, 8);
        fields[8] = (byte) type;
        fields[9] = (byte) (length >> 8);
        fields[10] = (byte) length;
        byte[] inner = new byte[h.getDigestLength()];
        h.update(secret, 0, secret.length);
        h.update(PAD_1, 0, padLength);
        h.update(fields, 0, fields.length);
        h.digest(data, offset, length, inner, 0);
        byte[] mac = new byte[inner.length];
        h.update(secret, 0, secret.length);
        h.update(PAD_2, 0, padLength);
        h.digest(inner, 0, inner.length, mac, 0);
        return mac;
    }

    private void nextSequence(int direction) throws IOException {
        if (direction == CLIENT) {
            if (++clientSequence == 0) {
                throw new IOException("Clnt seq rolled over");
            }
        } else if (++serverSequence == 0) {
            throw new IOException("Srvr seq rolled over");
        }
    }

    public void sendAlert(int level, int description) {
        byte[] alert = {(byte) level, (byte) description};
        try {
            write(ALERT, alert, 0, 2);
        } catch (IOException e) {
        }
    }

    // ---------------------------------------------------------------- reading

    // Reads one record, or goes on with a partly read one; true once one is
    // complete. Without blocking it stops where the transport runs dry.
    public boolean readRecord(boolean blocking) throws IOException {
        plaintextLength = 0;
        if (!blocking && in.available() == 0) {
            return false;
        }
        if (headerRead == 0) {
            int first = in.read();
            if (first < 0) {
                plaintextLength = -1;
                return false;
            }
            header[0] = (byte) first;
            headerRead = 1;
            bodyLength = -1;
            bodyRead = 0;
        }
        while (headerRead < 5) {
            if (!blocking && in.available() == 0) {
                return false;
            }
            int n = in.read(header, headerRead, 5 - headerRead);
            if (n < 0) {
                throw new IOException("SSL connection ended abnormally while reading record header");
            }
            headerRead += n;
        }
        if (bodyLength < 0) {
            startBody();
        }
        while (bodyRead < bodyLength) {
            if (!blocking && in.available() == 0) {
                return false;
            }
            int n = in.read(body, bodyRead, bodyLength - bodyRead);
            if (n < 0) {
                throw new IOException("SSL connection ended abnormally after reading record byte "
                        + (bodyRead + headerRead));
            }
            bodyRead += n;
        }
        headerRead = 0;
        plaintextLength = readProtected ? decode() : bodyLength;
        if (header[0] == CHANGE_CIPHER_SPEC) {
            readProtected = true;
        }
        return true;
    }

    private void startBody() throws IOException {
        int type = header[0];
        if (type < CHANGE_CIPHER_SPEC || type > APPLICATION_DATA || header[1] != (version >> 4)
                || header[2] != (version & 15)) {
            headerRead = 0;
            sendAlert(FATAL, UNEXPECTED_MESSAGE);
            throw new IOException("Bad record type (" + type + ") or version (" + header[1] + "." + header[2] + ")");
        }
        int length = (header[3] & 0xff) << 8 | (header[4] & 0xff);
        if (length > LONGEST_BODY) {
            headerRead = 0;
            sendAlert(FATAL, UNEXPECTED_MESSAGE);
            throw new IOException("Bad record length (" + length + ")");
        }
        bodyLength = length;
        body = new byte[length];
    }

    private int decode() throws IOException {
        if (readCipher == null) {
            // Only a change_cipher_spec before any keys gets here.
            sendAlert(FATAL, UNEXPECTED_MESSAGE);
            throw new IOException("Unexpected SSL record, type: " + CHANGE_CIPHER_SPEC);
        }
        try {
            readCipher.update(body, 0, bodyLength, body, 0);
        } catch (CryptoFailure e) {
            throw new IOException("Decode caught " + e.getMessage());
        }
        int length = bodyLength - macSize;
        // A body too short to hold a MAC cannot carry a good one.
        if (length < 0 || !Bytes.rangeEquals(computeMac(1 - role, header[0], body, 0, length), 0, body, length,
                macSize)) {
            sendAlert(FATAL, BAD_RECORD_MAC);
            throw new IOException("Bad MAC");
        }
        nextSequence(1 - role);
        return length;
    }

    // Reads the next record and checks its type; a close_notify where
    // application data was expected ends the stream (plaintext length -1).
    public void handleRecord(boolean blocking, int expectedType) throws IOException {
        if (!readRecord(blocking)) {
            return;
        }
        int type = header[0];
        if (type == expectedType) {
            return;
        }
        int length = plaintextLength;
        plaintextLength = -1;
        if (type == ALERT) {
            if (length < 2) {
                throw new IOException("Bad alert length");
            }
            byte level = body[0];
            byte description = body[1];
            if (level == WARNING && description == CLOSE_NOTIFY && expectedType == APPLICATION_DATA) {
                close();
                return;
            }
            if (level == WARNING || level == FATAL) {
                throw new IOException("Alert (" + level + "," + description + ")");
            }
            throw new IOException("Bad alert level");
        }
        sendAlert(FATAL, UNEXPECTED_MESSAGE);
        throw new IOException("Unexpected SSL record, type: " + type);
    }

    // ---------------------------------------------------------------- closing

    public void close() throws IOException {
        if (shutDown) {
            return;
        }
        sendAlert(WARNING, CLOSE_NOTIFY);
        shutDown = true;
        IOException outFailure = null;
        try {
            out.close();
        } catch (IOException e) {
            outFailure = e;
        }
        try {
            in.close();
        } catch (IOException e) {
            return;
        }
        if (outFailure != null) {
            throw outFailure;
        }
    }
}
