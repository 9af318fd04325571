package com.vylo.wma;

import javax.wireless.messaging.BinaryMessage;

// The payload is handed over as is, without a copy.
public class BinaryMessageImpl extends MessageImpl implements BinaryMessage {
    byte[] payloadData;

    public byte[] getPayloadData() {
        return payloadData;
    }

    public void setPayloadData(byte[] data) {
        payloadData = data;
    }
}
