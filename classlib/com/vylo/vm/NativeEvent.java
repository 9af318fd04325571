package com.vylo.vm;

// One event on its way to one listener, or a request waiting for its answer.
public final class NativeEvent {
    int code;
    Object payload;
    byte isRequest;
    HandleEntry entry;
    int requestId;

    NativeEvent(int code, Object payload, HandleEntry entry, int requestId) {
        this.code = code;
        this.payload = payload;
        this.entry = entry;
        this.requestId = requestId;
        if (requestId >= 0) {
            isRequest = 1;
        }
    }

    public int getChannel() {
        return entry.channel;
    }

    public int getCode() {
        return code;
    }

    public Object getPayload() {
        return payload;
    }

    public void reply(int value) {
        NativeEventDispatcher.complete(requestId, null, value);
    }

    public void replyThrowable(Throwable t) {
        NativeEventDispatcher.complete(requestId, t, 0);
    }
}
