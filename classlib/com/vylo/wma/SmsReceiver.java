package com.vylo.wma;

import com.vylo.ams.TaskManager;
import com.vylo.vm.AsyncNative;
import java.util.Date;

// The one thread that takes received messages from the natives and hands
// each to the server connection of its destination port. The natives fill
// the receive record below.
public class SmsReceiver extends Thread {
    byte[] addressBytes;
    int addressLength;
    byte[] body;
    int sourcePort;
    int destinationPort;
    int encoding;
    int reference;
    int sequence;
    int total;
    long timestamp;
    int paced;
    int receipt;

    // Registered server connections, newest first.
    private static SmsConnection connections;
    private static SmsReceiver thread;

    // Each acknowledgment on the console before it takes effect, for the
    // tests that kill a run and then look at the store.
    private static final boolean PRINT_ACKNOWLEDGED =
            "true".equals(System.getProperty("com.vylo.wma.printAcknowledged"));

    static final int ADDRESS_BYTES = 16;
    static final int IDLE_SLEEP_MS = 10000;
    static final int PARKED_MS = 1000;

    public void run() {
        addressBytes = new byte[ADDRESS_BYTES];
        while (true) {
            try {
                receiveOne();
            } catch (Exception e) {
                // one bad record must not end receiving
            }
        }
    }

    private void receiveOne() throws InterruptedException {
        long start = System.currentTimeMillis();
        int filled = 0;
        while (AsyncNative.step()) {
            filled = nativeReceive();
        }
        if (filled != 1) {
            // The natives park up to 5 s while nothing waits, which paces
            // this loop; one that answered at once could not park.
            if (System.currentTimeMillis() - start < PARKED_MS) {
                Thread.sleep(IDLE_SLEEP_MS);
            }
            return;
        }
        ConcatenatedSms m = new ConcatenatedSms(reference, total, encoding);
        m.host = new String(addressBytes, 0, Math.min(addressLength, addressBytes.length));
        m.port = sourcePort;
        if (timestamp != -1L) {
            m.timestamp = new Date(timestamp);
        }
        m.addSegment(sequence, body, receipt);
        if (!dispatch(m, destinationPort, paced != 0) && paced != 0) {
            nativeReturnRoom(destinationPort);
        }
        nativeFreeBuffer();
        body = null;
    }

    static synchronized boolean register(SmsConnection c, int port) {
        if (findConnection(port) != null) {
            return false;
        }
        if (thread == null) {
            thread = new SmsReceiver();
            thread.start();
        }
        c.registration = TaskManager.currentSuiteFlag() ? 1 : 0;
        int registered = 0;
        while (AsyncNative.step()) {
            registered = nativeRegisterPort(port, c.registration, SmsConnection.INBOX_SIZE);
        }
        if (registered == 0) {
            return false;
        }
        c.localPort = port;
        c.next = connections;
        connections = c;
        return true;
    }

    static synchronized void unregister(SmsConnection c) {
        int port = c.localPort;
        c.localPort = -1;
        nativeCloseReceiver(port, c.registration);
        SmsConnection previous = null;
        for (SmsConnection at = connections; at != null; previous = at, at = at.next) {
            if (at == c) {
                if (previous == null) {
                    connections = c.next;
                } else {
                    previous.next = c.next;
                }
                c.next = null;
                return;
            }
        }
    }

    static synchronized SmsConnection findConnection(int port) {
        for (SmsConnection at = connections; at != null; at = at.next) {
            if (at.localPort == port) {
                return at;
            }
        }
        return null;
    }

    // True when the port's connection took the message into its inbox.
    static boolean dispatch(ConcatenatedSms m, int port, boolean paced) {
        SmsConnection c = findConnection(port);
        return c != null && c.deliver(m, paced);
    }

    // A message the push registry queued left the port's inbox: the next
    // one may follow.
    static void returnRoom(int port) {
        nativeReturnRoom(port);
    }

    // The segments' files leave the message store: an application received
    // them, or they can never make a message. Until then a process that ends
    // finds them again at its next start.
    static void acknowledge(int[] receipts) {
        for (int i = 0; i < receipts.length; i++) {
            if (receipts[i] != 0) {
                if (PRINT_ACKNOWLEDGED) {
                    System.out.println("sms: acknowledged " + receipts[i]);
                }
                nativeAcknowledge(receipts[i]);
            }
        }
    }

    // 1 when it filled the record, else 0 (nothing waiting).
    private native int nativeReceive();

    private native void nativeFreeBuffer();

    // 1 when the port is watched for this runtime.
    private static native int nativeRegisterPort(int port, int flags, int inboxSlots);

    private static native void nativeReturnRoom(int port);

    private static native void nativeAcknowledge(int receipt);

    private static native void nativeCloseReceiver(int port, int flags);
}
