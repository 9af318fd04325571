package com.vylo.media;

import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;
import com.vylo.vm.NativeEventDispatcher;

// The static core of the media layer: content types to format codes, the
// factories of players, engines and parsers, the table from native player
// handles to engines, and the native media service of a suite.
public final class MediaSupport {
    // Native player events arrive on this channel.
    public static final int CHANNEL = 301;

    // Channel system events would go to an engine placed here; nothing
    // places one, so those events are dropped.
    private static final NativePlayerEngine[] slots = new NativePlayerEngine[16];
    private static final MediaChannelListener channelListener = new MediaChannelListener();
    // Cleared for good by stopService: no native player after the suite.
    private static boolean serviceRunning = true;
    private static final Hashtable handles = new Hashtable(16);

    static {
        NativeEventDispatcher.getInstance().addListener(CHANNEL, channelListener);
    }

    private MediaSupport() {
    }

    // ---- content types

    public static int formatCode(String type) {
        if (type == null) {
            return -1;
        }
        int code = FormatCodeTable.find(FormatCodeTable.TYPES, FormatCodeTable.CODES, type);
        if (code == -1 && FormatCodeTable.VIDEO_CAPTURE_TYPE.equals(type.toLowerCase())) {
            code = FormatCodeTable.VIDEO_CAPTURE;
        }
        return code;
    }

    public static int specialFormatCode(String type) {
        return FormatCodeTable.find(FormatCodeTable.SPECIAL_TYPES, FormatCodeTable.SPECIAL_CODES, type);
    }

    public static boolean isSupportedCode(int code) {
        for (int i = 0; i < FormatCodeTable.SUPPORTED.length; i++) {
            if (FormatCodeTable.SUPPORTED[i] == code) {
                return true;
            }
        }
        return false;
    }

    public static boolean isSupportedType(String type) {
        int code = formatCode(type);
        return code != -1 && isSupportedCode(code);
    }

    public static boolean isCaptureSupported(String type) {
        int code = formatCode(type);
        if (code == -1) {
            return false;
        }
        if (code == FormatCodeTable.VIDEO_CAPTURE) {
            return isSupportedCode(code);
        }
        return isSupportedCode(code | FormatCodeTable.CAPTURE);
    }

    public static boolean isAnyCaptureSupported() {
        for (int i = 0; i < FormatCodeTable.CODES.length; i++) {
            if (isSupportedCode(FormatCodeTable.CODES[i] | FormatCodeTable.CAPTURE)) {
                return true;
            }
        }
        return isSupportedCode(FormatCodeTable.VIDEO_CAPTURE);
    }

    public static Vector supportedTypes() {
        Vector types = new Vector();
        for (int i = 0; i < FormatCodeTable.TYPES.length; i++) {
            if (isSupportedCode(FormatCodeTable.CODES[i])) {
                types.addElement(FormatCodeTable.TYPES[i]);
            }
        }
        if (isSupportedCode(FormatCodeTable.VIDEO_CAPTURE)) {
            types.addElement(FormatCodeTable.VIDEO_CAPTURE_TYPE);
        }
        return types;
    }

    public static String typeOfLocator(String locator) {
        return MediaExtensionTable.typeOf(locator);
    }

    // The controls a player of this format offers (bits of the player's
    // control table).
    public static int controlMask(int code, String locator) {
        switch (code) {
        case FormatCodeTable.TONE:
            return 0x460;
        case FormatCodeTable.MIDI:
            return locator != null && locator.startsWith("device") ? 0x402 : 0x43F;
        case FormatCodeTable.WAV:
            return 0x421;
        case 0x8A:
            return 0x700;
        default:
            return 0x420;
        }
    }

    // formatCode, else the special table; -1 when the type has no code.
    private static int anyFormatCode(String type) {
        int code = formatCode(type);
        return code != -1 ? code : specialFormatCode(type);
    }

    // ---- factories

    public static CoreBasicPlayer createPlayer(String type, String locator, boolean capture) {
        int code = anyFormatCode(type);
        if (code == -1) {
            return null;
        }
        if (capture) {
            code |= FormatCodeTable.CAPTURE;
        }
        if (!isSupportedCode(code)) {
            return null;
        }
        CoreBasicPlayer player = new CoreBasicPlayer();
        player.init(type, code, controlMask(code, locator));
        return player;
    }

    public static NativePlayerEngine createEngine(String type) {
        int code = anyFormatCode(type);
        if (code == -1) {
            return null;
        }
        NativePlayerEngine engine;
        switch (code) {
        case FormatCodeTable.TONE:
            engine = new TonePlayerEngine();
            break;
        case FormatCodeTable.MIDI:
            engine = new MidiPlayerEngine();
            break;
        case FormatCodeTable.WAV:
            engine = new WavPlayerEngine();
            break;
        default:
            engine = new GenericPlayerEngine(code);
            break;
        }
        engine.contentType = type;
        return engine;
    }

    public static NativePlayerEngine engineForParser(MediaParser parser) throws NativeMediaException {
        NativePlayerEngine engine = createEngine(parser.contentType);
        if (engine != null) {
            engine.setSource(parser);
        }
        return engine;
    }

    public static MediaParser createParser(String type) {
        int code = anyFormatCode(type);
        if (code == -1) {
            return null;
        }
        MediaParser parser;
        switch (code) {
        case FormatCodeTable.TONE:
            // The synthesizer: the tone engine plays its PCM.
            parser = new ToneSequenceSynth();
            break;
        case FormatCodeTable.MIDI:
            parser = new MidiFileParser();
            break;
        case FormatCodeTable.WAV:
            parser = new WavFileParser();
            break;
        default:
            parser = new MediaParser();
            break;
        }
        parser.contentType = type;
        return parser;
    }

    // ---- native player handles

    public static synchronized void registerHandle(int handle, NativePlayerEngine engine)
            throws NativeMediaException {
        if (!serviceRunning) {
            throw new NativeMediaException("media service stopped");
        }
        handles.put(new Integer(handle), engine);
    }

    public static synchronized void unregisterHandle(int handle) {
        handles.remove(new Integer(handle));
    }

    static synchronized NativePlayerEngine engineOfHandle(int handle) {
        return (NativePlayerEngine) handles.get(new Integer(handle));
    }

    // A channel event of the system event queue (id, kind and value come
    // from the bits of its code).
    public static void dispatchNativeEvent(int id, int kind, int value) {
        if (id < 0 || id >= slots.length) {
            return;
        }
        NativePlayerEngine engine = slots[id];
        if (engine != null) {
            engine.onNativeEvent(kind, value);
        }
    }

    // ---- the service of a suite

    public static void startService() {
        String streamable = System.getProperty("streamable.contents");
        if (streamable != null) {
            splitList(streamable, ' ');
        }
        // Channel-301 events need the dispatcher's thread.
        NativeEventDispatcher.getInstance().ensureThread();
        NativePlayerBridge.serviceStart();
    }

    public static void stopService() {
        Vector engines = new Vector();
        synchronized (MediaSupport.class) {
            serviceRunning = false;
            for (Enumeration e = handles.elements(); e.hasMoreElements();) {
                engines.addElement(e.nextElement());
            }
        }
        // Closing sends the destroy command, which unregisters the handle:
        // done outside the class lock.
        for (int i = 0; i < engines.size(); i++) {
            try {
                ((NativePlayerEngine) engines.elementAt(i)).close();
            } catch (NativeMediaException e) {
                // The native side is shut down below anyway.
            }
        }
        synchronized (MediaSupport.class) {
            handles.clear();
        }
        NativePlayerBridge.serviceStop();
    }

    public static Vector splitList(String text, char separator) {
        Vector pieces = new Vector(10);
        String s = text.trim();
        int start = 0;
        while (start < s.length()) {
            int end = s.indexOf(separator, start);
            if (end < 0) {
                end = s.length();
            }
            if (end > start) {
                pieces.addElement(s.substring(start, end));
            }
            start = end + 1;
        }
        return pieces;
    }

    public static void illegalArgument(String message) {
        throw new IllegalArgumentException(message);
    }

    public static void illegalState(String message) {
        throw new IllegalStateException(message);
    }
}
