package com.vylo.wma;

// A received message while its segments are collected. Two carriers of the
// same sender, port and reference are the same message.
public class ConcatenatedSms extends MessageImpl {
    static final int BINARY = 1;
    static final int UCS2 = 2;

    int total;
    byte[][] segments;
    int received;
    int encoding;
    int reference;
    boolean corrupt;

    ConcatenatedSms(int reference, int total, int encoding) {
        this.reference = reference;
        this.total = total;
        this.encoding = encoding;
        segments = new byte[total < 0 ? 0 : total][];
        receipts = new int[segments.length];  // each segment's
    }

    // A sequence outside 1..total spoils the message; a repeated segment is
    // ignored, and its copy leaves the store.
    void addSegment(int sequence, byte[] data, int receipt) {
        int index = sequence - 1;
        if (index < 0 || index >= segments.length) {
            corrupt = true;
            SmsReceiver.acknowledge(new int[] {receipt});
            return;
        }
        if (segments[index] == null) {
            segments[index] = data;
            receipts[index] = receipt;
            received++;
        } else {
            SmsReceiver.acknowledge(new int[] {receipt});
        }
    }

    void merge(ConcatenatedSms other) {
        corrupt |= other.corrupt;
        for (int i = 0; i < other.segments.length; i++) {
            if (other.segments[i] == null) {
                continue;
            }
            if (i < segments.length && segments[i] == null) {
                segments[i] = other.segments[i];
                receipts[i] = other.receipts[i];
                received++;
            } else {
                SmsReceiver.acknowledge(new int[] {other.receipts[i]});
            }
        }
    }

    boolean isComplete() {
        return received == total;
    }

    byte[] joinSegments() {
        int length = 0;
        for (int i = 0; i < segments.length; i++) {
            length += segments[i].length;
        }
        byte[] joined = new byte[length];
        int at = 0;
        for (int i = 0; i < segments.length; i++) {
            System.arraycopy(segments[i], 0, joined, at, segments[i].length);
            at += segments[i].length;
        }
        return joined;
    }

    public boolean equals(Object o) {
        if (!(o instanceof ConcatenatedSms)) {
            return false;
        }
        ConcatenatedSms other = (ConcatenatedSms) o;
        if (port != other.port || reference != other.reference) {
            return false;
        }
        return other.host == null || other.host.equals(host);
    }

    public int hashCode() {
        return (host == null ? 0 : host.hashCode()) ^ reference;
    }
}
