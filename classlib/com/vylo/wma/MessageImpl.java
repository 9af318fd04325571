package com.vylo.wma;

import java.util.Date;
import javax.wireless.messaging.Message;

// What every message has: its address in URL form and the number and port
// read from it, parsed again before the next use after setAddress.
public abstract class MessageImpl implements Message {
    static final int[] NO_RECEIPTS = new int[0];

    String address;
    String host;
    // Came from the push registry's queue: its inbox slot is given back to
    // the queue when the application takes it.
    boolean paced;
    // The store's receipts of its segments: acknowledged once received.
    int[] receipts = NO_RECEIPTS;
    int port = -1;
    Date timestamp;
    // setAddress changed address since host and port were read from it.
    private boolean addressChanged;

    public String getAddress() {
        return address;
    }

    public void setAddress(String address) {
        this.address = address;
        addressChanged = true;
    }

    public Date getTimestamp() {
        return timestamp;
    }

    void formatAddress() {
        if (host == null) {
            address = null;
        } else {
            address = port == -1 ? "sms://" + host : "sms://" + host + ":" + port;
        }
    }

    void parseAddressIfNeeded() {
        if (!addressChanged) {
            return;
        }
        if (address == null) {
            host = null;
            port = -1;
        } else {
            parseUrl(address);
        }
        addressChanged = false;
    }

    // "sms://" + number [+ ":" + port], or "sms://:" + port.
    void parseUrl(String url) {
        if (url == null || !url.toLowerCase().startsWith("sms://")) {
            throw new IllegalArgumentException();
        }
        int colon = url.indexOf(':', 6);
        boolean portFollows = colon >= 6 && colon < url.length() - 1;
        String newHost;
        int newPort;
        if (colon == 6 && portFollows) {
            newHost = null;
            newPort = parsePort(url.substring(colon + 1));
        } else if (colon > 6 && portFollows) {
            newHost = number(url.substring(6, colon), url);
            newPort = parsePort(url.substring(colon + 1));
        } else if (colon < 0) {
            newHost = number(url.substring(6), url);
            newPort = -1;
        } else {
            throw new IllegalArgumentException("Invalid argument: " + url);
        }
        host = newHost;
        port = newPort;
    }

    // Senders need not be numbers (a network may give a name), and their
    // addresses come back here when the application replies: say which.
    private static String number(String text, String url) {
        try {
            SmsConnection.parseAddress(text);
        } catch (IllegalArgumentException e) {
            throw new IllegalArgumentException("Invalid address: " + url);
        }
        return text;
    }

    static int parsePort(String text) {
        int port = Integer.parseInt(text);
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException("Illegal port: " + port);
        }
        return port;
    }
}
