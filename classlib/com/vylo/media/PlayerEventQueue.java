package com.vylo.media;

import java.util.Vector;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import com.vylo.midp.MIDletMap;
import com.vylo.vm.AppErrorHandler;

// The events of all players, delivered one at a time and in order on one
// thread, which ends after a second without events and is made again by the
// next one.
public final class PlayerEventQueue implements Runnable {
    private static final long IDLE_MS = 1000;
    private static PlayerEventQueue instance;

    private Thread thread;
    private final Vector events = new Vector(20, 0);

    private PlayerEventQueue() {
    }

    public static synchronized PlayerEventQueue get() {
        if (instance == null) {
            instance = new PlayerEventQueue();
        }
        return instance;
    }

    public synchronized void enqueue(Object player, PlayerListener listener, String event, Object data,
            MIDletMap owner) {
        PlayerEvent e = new PlayerEvent(this, player, listener, event, data, owner);
        events.addElement(e);
        if (thread != null) {
            notify();
            return;
        }
        try {
            thread = new Thread(this);
            thread.start();
        } catch (RuntimeException failure) {
            thread = null;
            events.removeElement(e);
            throw failure;
        } catch (Error failure) {
            thread = null;
            events.removeElement(e);
            throw failure;
        }
    }

    public void run() {
        for (;;) {
            PlayerEvent e = next();
            if (e == null) {
                return;
            }
            deliver(e);
        }
    }

    // The oldest event, or null (the thread field cleared) after a second
    // without any.
    private synchronized PlayerEvent next() {
        if (events.isEmpty()) {
            try {
                wait(IDLE_MS);
            } catch (InterruptedException ignored) {
                // Treated as the end of the wait.
            }
        }
        if (events.isEmpty()) {
            thread = null;
            return null;
        }
        PlayerEvent e = (PlayerEvent) events.elementAt(0);
        events.removeElementAt(0);
        return e;
    }

    private static void deliver(PlayerEvent e) {
        MIDletMap saved = MIDletMap.current();
        MIDletMap.setCurrent(e.owner);
        try {
            if (e.source instanceof Player) {
                e.listener.playerUpdate((Player) e.source, e.event, e.data);
            }
        } catch (Throwable t) {
            AppErrorHandler.getInstance().handle(t);
        } finally {
            MIDletMap.setCurrent(saved);
        }
    }
}
