package com.vylo.midp.lcdui;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;

import java.util.Vector;

// The listener of the form window's upcalls (channel 501): each event's
// code is the target look-and-feel, its payload the sub-code and its
// arguments, run later as a serial call of that look-and-feel's Display.
public final class NativeUiEventHandler implements NativeEventListener {
    public static final int CHANNEL = 501;

    private final Vector peers = new Vector(10, 0);

    NativeUiEventHandler() {
        NativeEventDispatcher dispatcher = NativeEventDispatcher.getInstance();
        dispatcher.addListener(CHANNEL, this);
        dispatcher.ensureThread();
    }

    // The look-and-feel's upcall target.
    int register(NativeLookAndFeel lf) {
        int i = peers.indexOf(null);
        if (i == -1) {
            peers.addElement(lf);
            return peers.size() - 1;
        }
        peers.setElementAt(lf, i);
        return i;
    }

    NativeLookAndFeel getPeer(int target) {
        return (NativeLookAndFeel) peers.elementAt(target);
    }

    public void event(int channel, int code, Object payload, int unused) {
        try {
            new NativeUiRequest(getPeer(code), (Object[]) payload).post();
        } catch (Throwable t) {
            System.out.println("Dispatching upcall failed " + code + " " + payload);
            t.printStackTrace();
        }
    }

    public void request(NativeEvent event) {
        event.reply(0);
    }
}
