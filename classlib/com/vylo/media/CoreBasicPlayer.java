package com.vylo.media;

import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.media.Control;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.TimeBase;
import javax.microedition.media.protocol.DataSource;
import com.vylo.midp.MIDletMap;

// The one Player behind Manager: the JSR-135 state machine, the loop count
// and the listeners. The media work is its engine's, which counts in
// milliseconds where the API counts in microseconds.
public class CoreBasicPlayer implements Player, PlayerListener, EngineListener, MetadataListener {
    private static final String CONTROL_PACKAGE = "javax.microedition.media.control.";
    static final String[] CONTROL_NAMES = {
        "MetaDataControl", "MIDIControl", "PitchControl", "RateControl", "TempoControl", "StopTimeControl",
        "ToneControl", "FramePositioningControl", "VideoControl", "GUIControl", "VolumeControl", "RecordControl",
        "", "", "", "", "", "", "", "", "", "", "", "", "", ""
    };

    NativePlayerEngine engine;
    int controlMask;
    Control[] controls;
    int state = UNREALIZED;
    int loopCount = 1;
    int loopsDone;
    int volumeLevel = -1;
    boolean muted;
    boolean atEnd;
    // The watcher of the stop time, while one is set.
    StopTimeWatcher stopTimeWatcher;
    // Also the lock of event firing and of starting.
    final Vector listeners = new Vector(5, 0);
    Hashtable metadata;
    final TimeBase timeBase = new SystemTimeBase();
    private final Object controlLock = new Object();
    // The creator's application context: listeners are called in it.
    MIDletMap owner;

    // ---- construction and data

    void init(String type, int code, int mask) {
        engine = MediaSupport.createEngine(type);
        engine.setListener(this);
        listeners.addElement(this);
        controlMask = mask;
        owner = MIDletMap.current();
    }

    public void setStream(InputStream stream, int length) throws NativeMediaException, IOException {
        if (stream == null) {
            throw new NativeMediaException("stream: null");
        }
        MediaParser parser = MediaSupport.createParser(engine.contentType);
        try {
            parser.setStream(stream, engine.contentType, length);
        } catch (IllegalArgumentException e) {
            throw new NativeMediaException(e.getMessage());
        }
        engine.setSource(parser);
    }

    public void setDataSource(DataSource source) throws NativeMediaException, IOException {
        if (source == null) {
            throw new NativeMediaException("source: null");
        }
        MediaParser parser = MediaSupport.createParser(source.getContentType());
        try {
            parser.setByteSource(new MediaDataSource(source), source.getContentType());
        } catch (IllegalArgumentException e) {
            throw new NativeMediaException(e.getMessage());
        }
        engine.setSource(parser);
    }

    // ---- state checks

    private void checkState(boolean allowUnrealized) {
        if (state == Player.CLOSED) {
            MediaSupport.illegalState("CLOSED");
        }
        if (state == UNREALIZED && !allowUnrealized) {
            MediaSupport.illegalState("UNREALIZED");
        }
    }

    public void checkPrefetched() {
        if (state < PREFETCHED) {
            MediaSupport.illegalState("not PREFETCHED");
        }
    }

    // ---- lifecycle

    public synchronized void realize() throws MediaException {
        checkState(true);
        if (state != UNREALIZED) {
            return;
        }
        try {
            realizeEngine();
        } catch (NativeMediaException e) {
            fail("cannot realize player", e);
        } catch (IllegalArgumentException e) {
            fail("cannot realize player", formatError(e));
        }
        state = REALIZED;
    }

    // The engine side of realize; a new tone sequence runs it again.
    void realizeEngine() throws NativeMediaException {
        engine.attachMetadataListener(this);
        engine.parseSource();
        engine.open();
        engine.reportMetadata(this);
        controlMask |= engine.extraControls();
    }

    public synchronized void prefetch() throws MediaException {
        checkState(true);
        if (state == UNREALIZED) {
            realize();
        }
        if (state != REALIZED) {
            return;
        }
        if (engine.getSource() == null) {
            // A player without data has no native player to make ready.
            state = PREFETCHED;
            return;
        }
        try {
            engine.prefetch();
            if (volumeLevel == -1) {
                volumeLevel = engine.getVolume();
            }
        } catch (NativeMediaException e) {
            prefetchFailed(e);
        } catch (IllegalArgumentException e) {
            prefetchFailed(formatError(e));
        }
        state = PREFETCHED;
    }

    // A failed prefetch leaves the player as it was.
    private void prefetchFailed(NativeMediaException e) throws MediaException {
        fireEvent(ERROR, "cannot prefetch player");
        throw new MediaException(e.getMessage());
    }

    public synchronized void start() throws MediaException {
        checkState(true);
        if (state < PREFETCHED) {
            prefetch();
        }
        if (state != PREFETCHED) {
            return;
        }
        if (engine.getSource() == null) {
            // Nothing to play: a device player, or a tone player without a sequence.
            fireEvent(PlayerListener.STARTED, new Long(0));
            atEnd = true;
            fireEvent(END_OF_MEDIA, new Long(0));
            return;
        }
        try {
            if (atEnd && (engine.getFlags() & NativePlayerEngine.FLAG_NO_SET_MEDIA_TIME) == 0) {
                setTime(0);
            }
            long t = getMediaTime();
            // The engine's lock first, as its events come with it held.
            synchronized (engine) {
                synchronized (listeners) {
                    engine.start();
                    state = Player.STARTED;
                    fireEvent(PlayerListener.STARTED, new Long(t));
                }
            }
        } catch (NativeMediaException e) {
            fail("cannot start player", e);
        }
    }

    public synchronized void stop() throws MediaException {
        checkState(true);
        if (state != Player.STARTED) {
            return;
        }
        try {
            engine.pause();
        } catch (NativeMediaException e) {
            fail("cannot stop player", e);
        }
        state = PREFETCHED;
        fireEvent(STOPPED, new Long(getMediaTime()));
    }

    public synchronized void deallocate() {
        checkState(true);
        if (state == Player.STARTED) {
            try {
                stop();
            } catch (MediaException e) {
                return;
            }
        }
        if (state != PREFETCHED) {
            return;
        }
        try {
            engine.deallocate();
            state = REALIZED;
        } catch (NativeMediaException e) {
            try {
                fail("cannot deallocate player", null);
            } catch (MediaException never) {
                // fail throws only when given an exception.
            }
        }
    }

    public synchronized void close() {
        if (state == Player.CLOSED) {
            return;
        }
        teardown();
        state = Player.CLOSED;
        fireEvent(PlayerListener.CLOSED, null);
    }

    // Each step on its own: a failing one must not keep the next from running.
    private void teardown() {
        listeners.removeElement(this);
        try {
            engine.stop();
        } catch (NativeMediaException ignored) {
            // Going away anyway.
        }
        try {
            engine.unrealize();
        } catch (NativeMediaException ignored) {
            // Going away anyway.
        }
        try {
            engine.close();
        } catch (NativeMediaException ignored) {
            // Going away anyway.
        }
        engine.releaseData();
    }

    // Closes the player, reports the message as "error" and, given the
    // engine's exception, throws it as the application's.
    void fail(String message, NativeMediaException e) throws MediaException {
        teardown();
        state = Player.CLOSED;
        fireEvent(ERROR, message);
        if (e != null) {
            throw new MediaException(e.getMessage());
        }
    }

    private static NativeMediaException formatError(IllegalArgumentException e) {
        return new NativeMediaException(e.getMessage());
    }

    // ---- looping: the player's own listener

    public void playerUpdate(Player player, String event, Object data) {
        if (!END_OF_MEDIA.equals(event)) {
            return;
        }
        synchronized (this) {
            try {
                engine.reportMetadata(this);
            } catch (NativeMediaException ignored) {
                // Metadata stays as it was.
            }
            loopsDone++;
            if (state != Player.STARTED) {
                return;
            }
            try {
                engine.pause();
                state = PREFETCHED;
                if (loopsDone < loopCount || loopCount == -1) {
                    try {
                        setTime(0);
                    } catch (NativeMediaException e) {
                        // An engine that cannot seek replays from its start anyway.
                    }
                    start();
                }
            } catch (NativeMediaException ignored) {
                // The player stays stopped.
            } catch (MediaException ignored) {
                // start failed and closed the player.
            }
        }
    }

    public synchronized void setLoopCount(int count) {
        checkState(true);
        if (state == Player.STARTED) {
            MediaSupport.illegalState("STARTED");
        }
        if (count == 0 || count < -1) {
            MediaSupport.illegalArgument("invalid loop count (" + count + ")");
        }
        loopCount = count;
        loopsDone = 0;
    }

    // ---- time

    private static long toMicros(int ms) {
        return ms < 0 ? -1 : ms * 1000L;
    }

    // The engine's media time set; microseconds in and out.
    private long setTime(long t) throws NativeMediaException {
        atEnd = false;
        return toMicros(engine.setMediaTime((int) (t / 1000)));
    }

    public synchronized long setMediaTime(long now) throws MediaException {
        checkState(false);
        if ((engine.getFlags() & NativePlayerEngine.FLAG_NO_SET_MEDIA_TIME) != 0) {
            throw new MediaException("Cannot set time for this media type");
        }
        long d = getDuration();
        long t = now < 0 ? 0 : now;
        if (t > 0 && state >= PREFETCHED && d < 0) {
            throw new MediaException("cannot set media time, duration not available");
        }
        if (state < PREFETCHED && d < 0) {
            d = Integer.MAX_VALUE;
        }
        if (t > d) {
            t = d;
        }
        try {
            return setTime(t);
        } catch (NativeMediaException e) {
            fail("cannot set media time", e);
            return -1;
        }
    }

    public long getMediaTime() {
        checkState(true);
        return engineTime();
    }

    // Also asked by engine events and the stop-time watcher, which may come
    // after a close.
    long engineTime() {
        try {
            return toMicros(engine.getMediaTime());
        } catch (NativeMediaException e) {
            return -1;
        }
    }

    public long getDuration() {
        checkState(true);
        try {
            return toMicros(engine.getDuration());
        } catch (NativeMediaException e) {
            return -1;
        }
    }

    long engineDuration() {
        try {
            return toMicros(engine.getDuration());
        } catch (NativeMediaException e) {
            return -1;
        }
    }

    // The stop-time watcher's stop: without a "stopped" event, then
    // "stoppedAtTime" with the media time the player stopped at.
    void stopTimeActioned() {
        long begin = System.currentTimeMillis();
        long mt = engineTime();
        MediaDebug.print("BEGIN: CoreBasicPlayer : stopTimeActioned state=" + state + " mt=" + mt);
        StopTimeWatcher watcher = stopTimeWatcher;
        if (watcher != null) {
            watcher.cancel();
        }
        stopTimeWatcher = null;
        synchronized (this) {
            if (state == Player.CLOSED) {
                return;
            }
            if (state == Player.STARTED) {
                try {
                    engine.pause();
                    state = PREFETCHED;
                } catch (NativeMediaException e) {
                    try {
                        fail("cannot stop player", e);
                    } catch (MediaException reported) {
                        // "error" went to the listeners; the watcher has no caller to tell.
                    }
                    return;
                }
            }
        }
        long deltaS = System.currentTimeMillis() - begin;
        MediaDebug.print("deltaS=" + deltaS);
        if (deltaS >= 1000) {
            System.out.println("WARNING: stopTimeControl [1]");
        }
        long deltaM = engineTime() - mt;
        MediaDebug.print("deltaS=" + deltaS + " deltaM=" + deltaM);
        if (deltaM >= 1000000) {
            System.out.println("WARNING: stopTimeControl [2]");
        }
        fireEvent(STOPPED_AT_TIME, new Long(mt + deltaM));
    }

    public void setTimeBase(TimeBase master) throws MediaException {
        checkState(false);
        if (state == Player.STARTED) {
            MediaSupport.illegalState("STARTED");
        }
        if (master != null && master != timeBase) {
            throw new MediaException("Setting of TimeBase not supported");
        }
    }

    public TimeBase getTimeBase() {
        checkState(false);
        return timeBase;
    }

    // ---- queries and listeners

    public int getState() {
        return state;
    }

    public String getContentType() {
        checkState(false);
        return engine.contentType;
    }

    public void addPlayerListener(PlayerListener listener) {
        checkState(true);
        if (listener != null) {
            listeners.addElement(listener);
        }
    }

    public void removePlayerListener(PlayerListener listener) {
        checkState(true);
        if (listener != null) {
            listeners.removeElement(listener);
        }
    }

    public Control getControl(String name) {
        checkState(false);
        if (name == null) {
            MediaSupport.illegalArgument("invalid null control name");
        }
        if (name.indexOf('.') < 0) {
            name = CONTROL_PACKAGE + name;
        }
        if (name.startsWith(CONTROL_PACKAGE)) {
            name = name.substring(CONTROL_PACKAGE.length());
        }
        int i = controlIndex(name);
        if (i < 0 || controlMask == 0) {
            return null;
        }
        return controlAt(i);
    }

    // Control i of the table, made on first use when the mask offers it.
    private Control controlAt(int i) {
        synchronized (controlLock) {
            if (controls == null) {
                controls = new Control[CONTROL_NAMES.length];
            }
            if (controls[i] == null && (controlMask & (1 << i)) != 0) {
                controls[i] = createControl(1 << i);
            }
            return controls[i];
        }
    }

    private static int controlIndex(String name) {
        for (int i = 0; i < CONTROL_NAMES.length; i++) {
            if (CONTROL_NAMES[i].equals(name)) {
                return i;
            }
        }
        return -1;
    }

    // The MIDI, pitch and tempo bits each get their own object of the one
    // MIDI control class. Video, GUI, frame positioning and recording have
    // no control here.
    private Control createControl(int bit) {
        switch (bit) {
        case 0x1:
            return new MetaDataControlImpl(this);
        case 0x2:
        case 0x4:
        case 0x10:
            return engine instanceof MidiPlayerEngine ? new MidiControlImpl(this) : null;
        case 0x8:
            return engine instanceof RatePlayerEngine ? new RateControlImpl(this) : null;
        case 0x20:
            return new StopTimeControlImpl(this);
        case 0x40:
            return new ToneControlImpl(this);
        case 0x400:
            return new VolumeControlImpl(this);
        default:
            return null;
        }
    }

    // Each control once, in the order of the control table.
    public Control[] getControls() {
        checkState(false);
        Vector found = new Vector(CONTROL_NAMES.length);
        for (int i = 0; i < CONTROL_NAMES.length; i++) {
            if ((controlMask & (1 << i)) != 0) {
                Control c = controlAt(i);
                if (!found.contains(c)) {
                    found.addElement(c);
                }
            }
        }
        Control[] result = new Control[found.size()];
        found.copyInto(result);
        return result;
    }

    // ---- events

    public void fireEvent(String event, Object data) {
        synchronized (listeners) {
            PlayerEventQueue queue = PlayerEventQueue.get();
            for (int i = 0; i < listeners.size(); i++) {
                queue.enqueue(this, (PlayerListener) listeners.elementAt(i), event, data, owner);
            }
        }
    }

    // Engine events come on the native dispatcher's or the engine's threads
    // and only queue player events.
    public void engineEvent(NativePlayerEngine source, int kind, Object data) {
        switch (kind) {
        case NativePlayerEngine.EVENT_ERROR:
            fireEvent(ERROR, "Device error in " + source);
            break;
        case NativePlayerEngine.EVENT_END_OF_MEDIA:
            atEnd = true;
            fireEvent(END_OF_MEDIA, new Long(engineTime()));
            break;
        case NativePlayerEngine.EVENT_DEVICE_UNAVAILABLE:
            fireEvent(DEVICE_UNAVAILABLE, source.toString());
            break;
        case NativePlayerEngine.EVENT_DEVICE_AVAILABLE:
            fireEvent(DEVICE_AVAILABLE, source.toString());
            break;
        case NativePlayerEngine.EVENT_VOLUME_CHANGED:
            fireEvent(VOLUME_CHANGED, controls == null ? null : controls[10]);
            break;
        case NativePlayerEngine.EVENT_RECORD_ERROR:
            fireEvent(RECORD_ERROR, this);
            break;
        case NativePlayerEngine.EVENT_CUSTOM:
            if (data instanceof Object[] && ((Object[]) data).length >= 2 && ((Object[]) data)[0] instanceof String) {
                Object[] pair = (Object[]) data;
                fireEvent((String) pair[0], pair[1]);
            }
            break;
        default:
            break;
        }
    }

    // ---- metadata

    public synchronized void putMetadata(String key, String value) {
        if (metadata == null) {
            metadata = new Hashtable(4);
        }
        metadata.put(key, value);
    }

    public void addMetadataItem(MetadataItem item) {
        if (item.kind < MetadataItem.AUTHOR || item.kind > MetadataItem.KEYED || item.name() == null
                || item.value == null) {
            return;
        }
        putMetadata(item.name(), item.value);
    }

    // The value of a metadata key, or null.
    public synchronized String metadataValue(String key) {
        return metadata == null ? null : (String) metadata.get(key);
    }

    // The metadata keys, in no order.
    public synchronized String[] metadataKeys() {
        if (metadata == null) {
            return new String[0];
        }
        String[] keys = new String[metadata.size()];
        int i = 0;
        for (java.util.Enumeration e = metadata.keys(); e.hasMoreElements();) {
            keys[i++] = (String) e.nextElement();
        }
        return keys;
    }
}
