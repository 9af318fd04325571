package com.vylo.wma;

import javax.wireless.messaging.TextMessage;

public class TextMessageImpl extends MessageImpl implements TextMessage {
    String payloadText;

    public String getPayloadText() {
        return payloadText;
    }

    public void setPayloadText(String data) {
        payloadText = data;
    }
}
