package com.vylo.midp.lcdui;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;

import java.util.Vector;

// The listener of the form window's upcalls (channel 501): each event's
// code is the target look-and-feel, its payload the sub-code and its
// arguments, run later as a serial call of that look-and-feel's Display.
// Whoever makes the handler adds it to the channel.
public final class NativeUiEventHandler implements NativeEventListener {
    public static final int CHANNEL = 501;

    // A look-and-feel's index here is its upcall target.
    private final Vector peers;

    NativeUiEventHandler() {
        peers = new Vector(10, 0);
    }

    // The look-and-feel's upcall target: the first free index. Upcalls
    // need the dispatcher's thread from the first look-and-feel on.
    int register(NativeLookAndFeel lf) {
        NativeEventDispatcher.getInstance().ensureThread();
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

    // On the dispatcher's thread: only wraps and posts. An unknown target
    // or a payload of the wrong shape drops the event.
    public void event(int channel, int code, Object payload, int unused) {
        try {
            new NativeUiRequest(getPeer(code), (Object[]) payload).post();
        } catch (Throwable t) {
            System.out.println("Dispatching upcall failed " + code + " " + payload);
            t.printStackTrace();
        }
    }

    // The channel carries no requests.
    public void request(NativeEvent event) {
        event.reply(0);
    }
}
