package com.vylo.vm;

// A listener of a native event channel; called on the dispatcher thread.
public interface NativeEventListener {
    void event(int channel, int code, Object payload, int unused);

    // Answered with NativeEvent.reply or replyThrowable.
    void request(NativeEvent event);
}
