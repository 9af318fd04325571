package com.vylo.net;

import com.vylo.crypto.Bytes;
import com.vylo.security.X509Certificate;

// The last four SSL sessions of the runtime, keyed by host (exact text) and
// port, so that a new connection can propose its session id and resume.
// One class is both the entry and the table; the class lock guards all.
public final class SslSessionCache {
    private static final int SLOTS = 4;
    private static final SslSessionCache[] table = new SslSessionCache[SLOTS];
    private static int replacement;

    private String host;
    private int port;
    private byte[] sessionId;  // null: the slot is free
    private byte[] masterSecret;
    private X509Certificate certificate;

    private SslSessionCache() {
    }

    byte[] getSessionId() {
        return sessionId;
    }

    byte[] getMasterSecret() {
        return masterSecret;
    }

    X509Certificate getCertificate() {
        return certificate;
    }

    private boolean matches(String host, int port) {
        return sessionId != null && host.equals(this.host) && port == this.port;
    }

    // A copy taken under the lock: a later add or drop on another thread
    // cannot change what the handshake is reading.
    public static synchronized SslSessionCache find(String host, int port) {
        for (int i = 0; i < SLOTS; i++) {
            SslSessionCache entry = table[i];
            if (entry != null && entry.matches(host, port)) {
                SslSessionCache copy = new SslSessionCache();
                copy.host = entry.host;
                copy.port = entry.port;
                copy.sessionId = entry.sessionId;
                copy.masterSecret = copyOf(entry.masterSecret);
                copy.certificate = entry.certificate;
                return copy;
            }
        }
        return null;
    }

    // The entry of the same host and port, else the last free slot, else
    // the four slots in turn.
    public static synchronized void add(String host, int port, byte[] sessionId, byte[] masterSecret,
            X509Certificate certificate) {
        int chosen = -1;
        int free = -1;
        for (int i = 0; i < SLOTS; i++) {
            SslSessionCache entry = table[i];
            if (entry == null || entry.sessionId == null) {
                free = i;
            } else if (entry.matches(host, port)) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0) {
            chosen = free;
        }
        if (chosen < 0) {
            chosen = replacement;
            replacement = (replacement + 1) % SLOTS;
        }
        if (table[chosen] == null) {
            table[chosen] = new SslSessionCache();
        }
        SslSessionCache entry = table[chosen];
        entry.sessionId = sessionId;
        entry.masterSecret = copyOf(masterSecret);
        entry.host = new String(host);
        entry.port = port;
        entry.certificate = certificate;
    }

    public static synchronized void drop(String host, int port, byte[] sessionId) {
        for (int i = 0; i < SLOTS; i++) {
            SslSessionCache entry = table[i];
            if (entry != null && entry.matches(host, port) && entry.sessionId.length >= sessionId.length
                    && Bytes.rangeEquals(entry.sessionId, 0, sessionId, 0, sessionId.length)) {
                entry.sessionId = null;
                entry.masterSecret = null;
                entry.host = null;
                entry.certificate = null;
                return;
            }
        }
    }

    // The slot holding the session of host and port, -1 when none does.
    public static synchronized int slotOf(String host, int port) {
        for (int i = 0; i < SLOTS; i++) {
            if (table[i] != null && table[i].matches(host, port)) {
                return i;
            }
        }
        return -1;
    }

    private static byte[] copyOf(byte[] bytes) {
        if (bytes == null) {
            return null;
        }
        byte[] copy = new byte[bytes.length];
        System.arraycopy(bytes, 0, copy, 0, bytes.length);
        return copy;
    }
}
