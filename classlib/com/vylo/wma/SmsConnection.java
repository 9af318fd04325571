package com.vylo.wma;

import com.vylo.ams.SuitePermissions;
import com.vylo.io.ConnectionBase;
import com.vylo.vm.AppErrorHandler;
import com.vylo.vm.AsyncNative;
import java.io.IOException;
import java.io.InterruptedIOException;
import java.util.Date;
import java.util.Hashtable;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;

// The "sms" scheme. "//" + number [":" + port] sends; "//:" + port also
// receives what SmsReceiver hands to the port, into a ring of 8 messages.
public class SmsConnection extends ConnectionBase implements MessageConnection {
    SmsConnection next;
    boolean open;
    boolean server;
    String address;
    int localPort;
    int registration;
    int destinationPort;
    MessageListener listener;
    Message[] inbox;
    int writeCount;
    int readCount;
    Hashtable partials;
    boolean ready;

    // Ports of the phone's own services, which applications may not use.
    static final char[] RESTRICTED_PORTS = {2805, 2923, 2948, 2949, 5502, 5503, 5508, 5511, 5512, 9200, 9201,
        9202, 9203, 9207, 49996, 49999};

    static final int INBOX_SIZE = 8;
    static final int MAX_PARTIALS = 8;
    static final int RECEIVE_WAIT_MS = 60000;
    static final int MAX_NUMBER_DIGITS = 32;

    public SmsConnection() {
        localPort = -1;
        registration = -1;
        destinationPort = -1;
        ready = true;
    }

    // ---------------------------------------------------------------- open

    public void open(String name, int mode, boolean timeouts) throws IOException {
        if (!ready) {
            throw new IOException("SMS system not ready");
        }
        if (name.length() <= 2 || !name.startsWith("//")) {
            throw new IllegalArgumentException();
        }
        int colon = name.indexOf(':');
        boolean portFollows = colon >= 2 && colon < name.length() - 1;
        if (colon == 2 && portFollows) {
            int port = checkedPort(name.substring(3));
            if (isRestricted(port)) {
                throw new SecurityException("Illegal SMS destination");
            }
            if (!SmsReceiver.register(this, port)) {
                throw new IOException(name);
            }
            server = true;
            inbox = new Message[INBOX_SIZE];
            partials = new Hashtable(16);
        } else if (colon > 2 && portFollows) {
            address = name.substring(2, colon);
            parseAddress(address);
            destinationPort = checkedPort(name.substring(colon + 1));
        } else if (colon < 0) {
            address = name.substring(2);
            parseAddress(address);
        } else {
            throw new IllegalArgumentException();
        }
        if (!server && mode == javax.microedition.io.Connector.READ) {
            throw new IllegalArgumentException("Cannot only read");
        }
        open = true;
    }

    private static int checkedPort(String text) {
        int port = Integer.parseInt(text);
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException();
        }
        return port;
    }

    static boolean isRestricted(int port) {
        for (int i = 0; i < RESTRICTED_PORTS.length; i++) {
            if (RESTRICTED_PORTS[i] == port) {
                return true;
            }
        }
        return false;
    }

    // A number: an optional leading '+', then 1 to 32 digits.
    static void parseAddress(String a) {
        int start = a.startsWith("+") ? 1 : 0;
        int digits = a.length() - start;
        if (digits == 0 || digits > MAX_NUMBER_DIGITS) {
            throw new IllegalArgumentException();
        }
        for (int i = start; i < a.length(); i++) {
            char c = a.charAt(i);
            if (c < '0' || c > '9') {
                throw new IllegalArgumentException();
            }
        }
    }

    public void close() throws IOException {
        if (!open) {
            return;
        }
        open = false;
        if (server) {
            SmsReceiver.unregister(this);
            synchronized (inbox) {
                inbox.notifyAll();
            }
        }
    }

    // ---------------------------------------------------------------- messages

    public Message newMessage(String type) {
        MessageImpl m;
        if (TEXT_MESSAGE.equals(type)) {
            m = new TextMessageImpl();
        } else if (BINARY_MESSAGE.equals(type)) {
            m = new BinaryMessageImpl();
        } else {
            throw new IllegalArgumentException();
        }
        if (!server) {
            m.host = address;
            m.port = destinationPort;
            m.formatAddress();
        }
        return m;
    }

    public Message newMessage(String type, String address) {
        Message m = newMessage(type);
        m.setAddress(address);
        return m;
    }

    public int numberOfSegments(Message m) {
        if (!(m instanceof TextMessageImpl) && !(m instanceof BinaryMessageImpl)) {
            return 0;
        }
        MessageImpl message = (MessageImpl) m;
        try {
            message.parseAddressIfNeeded();
        } catch (RuntimeException e) {
            return 0;
        }
        return segments(message);
    }

    // Segments the message needs with the native layer's limits: 1120 bits
    // in one plain message, 1068 with a port header, 52 bits less per
    // segment of a joined one.
    static int segments(MessageImpl m) {
        int units;
        int bits;
        if (m instanceof TextMessageImpl) {
            String text = ((TextMessageImpl) m).payloadText;
            units = GsmAlphabet.encode(text == null ? "" : text, null);
            bits = 7;
            if (units < 0) {
                units = text.length();
                bits = 16;
            }
        } else {
            byte[] data = ((BinaryMessageImpl) m).payloadData;
            units = data == null ? 0 : data.length;
            bits = 8;
        }
        int capacity = m.port >= 0 ? 1068 : 1120;
        if (units * bits <= capacity) {
            return 1;
        }
        int perSegment = (capacity - 52) / bits;
        int count = (units + perSegment - 1) / perSegment;
        return count > 255 ? 0 : count;
    }

    // ---------------------------------------------------------------- sending

    public void send(Message m) throws IOException, InterruptedIOException {
        if (!open) {
            throw new IOException();
        }
        if (m == null) {
            throw new NullPointerException();
        }
        if (!(m instanceof MessageImpl)) {
            throw new IllegalArgumentException();
        }
        MessageImpl message = (MessageImpl) m;
        message.timestamp = new Date();
        message.parseAddressIfNeeded();
        int encoding;
        if (message instanceof TextMessageImpl) {
            encoding = GsmAlphabet.encode(textOf(message), null) >= 0 ? 0 : 2;
        } else if (message instanceof BinaryMessageImpl) {
            encoding = 1;
        } else {
            throw new IllegalArgumentException();
        }
        if (message.host == null) {
            // "sms://:" + port names no number, a sender's address included.
            String address = message.address;
            throw new IllegalArgumentException(address == null ? null : "Invalid address: " + address);
        }
        if (segments(message) == 0) {
            throw new IOException();
        }
        if (message.port >= 0 && isRestricted(message.port)) {
            throw new SecurityException();
        }
        SuitePermissions.check("javax.wireless.messaging.sms.send", message.host);
        int result = 0;
        synchronized (SmsConnection.class) {
            if (encoding == 1) {
                byte[] data = ((BinaryMessageImpl) message).payloadData;
                int length = data == null ? 0 : data.length;
                while (AsyncNative.step()) {
                    result = nativeSendWdp(message.host, localPort, message.port, encoding, data, length);
                }
            } else {
                while (AsyncNative.step()) {
                    result = nativeSendSms(message.host, localPort, message.port, encoding, textOf(message));
                }
            }
        }
        if (result != 1) {
            throw new IOException();
        }
    }

    private static String textOf(MessageImpl m) {
        String text = ((TextMessageImpl) m).payloadText;
        return text == null ? "" : text;
    }

    // 1: every segment went out; 0: one was refused; -259: the send failed.
    private static native int nativeSendSms(String number, int sourcePort, int destinationPort, int encoding,
            String text);

    private static native int nativeSendWdp(String number, int sourcePort, int destinationPort, int encoding,
            byte[] data, int length);

    // ---------------------------------------------------------------- receiving

    public void setMessageListener(MessageListener l) throws IOException {
        if (!open || !server) {
            throw new IOException();
        }
        checkReceivePermission();
        listener = l;
        if (l == null) {
            return;
        }
        synchronized (inbox) {
            try {
                for (int c = readCount; c != writeCount; c++) {
                    l.notifyIncomingMessage(this);
                }
            } catch (Throwable t) {
                AppErrorHandler.getInstance().handle(t);
            }
        }
    }

    public Message receive() throws IOException, InterruptedIOException {
        if (!server || !open) {
            throw new IOException();
        }
        checkReceivePermission();
        synchronized (inbox) {
            while (readCount == writeCount) {
                if (!open) {
                    throw new InterruptedIOException();
                }
                try {
                    inbox.wait(RECEIVE_WAIT_MS);
                } catch (InterruptedException e) {
                    // looked at again below
                }
            }
            int slot = readCount & (INBOX_SIZE - 1);
            MessageImpl m = (MessageImpl) inbox[slot];
            inbox[slot] = null;
            readCount++;
            if (m.paced) {
                SmsReceiver.returnRoom(localPort);
            }
            // Received: only now may the message leave the store.
            SmsReceiver.acknowledge(m.receipts);
            m.receipts = MessageImpl.NO_RECEIPTS;
            return m;
        }
    }

    static void checkReceivePermission() {
        SuitePermissions.check("javax.wireless.messaging.sms.receive");
    }

    // On the receiver thread: collect segments, then hand the whole message
    // to the inbox and the listener. True when the message took a slot. What
    // a rule drops (no room, a ninth message in pieces, a spoilt one) leaves
    // the store; what a closed connection misses stays for a later start.
    boolean deliver(ConcatenatedSms m, boolean paced) {
        if (!open || !server) {
            return false;
        }
        ConcatenatedSms known = (ConcatenatedSms) partials.get(m);
        if (known != null) {
            known.merge(m);
            m = known;
        }
        if (!m.isComplete()) {
            // A ninth message in pieces is dropped; the eight kept still
            // take their segments, and whole messages still pass.
            if (known == null && partials.size() < MAX_PARTIALS) {
                partials.put(m, m);
            } else if (known == null) {
                SmsReceiver.acknowledge(m.receipts);
            }
            return false;
        }
        if (known != null) {
            partials.remove(known);
        }
        if (m.corrupt) {
            SmsReceiver.acknowledge(m.receipts);
            return false;
        }
        synchronized (inbox) {
            if (writeCount == readCount + INBOX_SIZE) {
                SmsReceiver.acknowledge(m.receipts);  // no room: dropped
                return false;
            }
            MessageImpl message = applicationMessage(m);
            message.paced = paced;
            message.receipts = m.receipts;
            inbox[writeCount & (INBOX_SIZE - 1)] = message;
            writeCount++;
            MessageListener l = listener;
            if (l != null) {
                try {
                    l.notifyIncomingMessage(this);
                } catch (Throwable t) {
                    AppErrorHandler.getInstance().handle(t);
                }
            }
            inbox.notifyAll();
            return true;
        }
    }

    private static MessageImpl applicationMessage(ConcatenatedSms m) {
        byte[] data = m.joinSegments();
        MessageImpl message;
        if (m.encoding == ConcatenatedSms.BINARY) {
            BinaryMessageImpl binary = new BinaryMessageImpl();
            binary.payloadData = data;
            message = binary;
        } else {
            char[] chars = new char[data.length / 2];
            for (int i = 0; i < chars.length; i++) {
                chars[i] = (char) ((data[2 * i] & 0xff) | (data[2 * i + 1] & 0xff) << 8);
            }
            TextMessageImpl text = new TextMessageImpl();
            text.payloadText = new String(chars);
            message = text;
        }
        message.host = m.host;
        message.port = m.port;
        message.timestamp = m.timestamp;
        message.formatAddress();
        return message;
    }
}
