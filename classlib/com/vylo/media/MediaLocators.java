package com.vylo.media;

import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.ContentConnection;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.InputConnection;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.protocol.DataSource;

// The operations of Manager: players from locators, streams and data
// sources, the supported types and protocols, and single tones. It keeps
// no state.
public final class MediaLocators {
    private static final String[] NETWORK_PROTOCOLS = {"http", "https", "file"};
    private static final String TONE_TYPE = "audio/x-tone-seq";
    private static final String MIDI_TYPE = "audio/midi";
    private static final String WAV_TYPE = "audio/x-wav";

    private MediaLocators() {
    }

    // ---- locators

    // The content type a locator selects, or null when it is refused;
    // capture[0] tells whether the player records.
    static String typeOfLocator(String locator, boolean[] capture) {
        capture[0] = false;
        if (locator.equals("device://tone")) {
            return TONE_TYPE;
        }
        if (locator.equals("device://midi")) {
            return MIDI_TYPE;
        }
        if (locator.startsWith("capture://radio")) {
            return null;
        }
        if (locator.startsWith("capture://audio")) {
            capture[0] = true;
            if (locator.equals("capture://audio")) {
                return WAV_TYPE;
            }
            if (MediaSupport.isCaptureSupported("audio/qcelp")) {
                return "audio/qcelp";
            }
            if (locator.indexOf("amr") >= 0 && MediaSupport.isCaptureSupported("audio/amr")) {
                return "audio/amr";
            }
            return WAV_TYPE;
        }
        if (locator.startsWith("capture://video")) {
            return "video/vnd.quorvale.capture";
        }
        if (locator.startsWith("capture://barcode")) {
            return "application/x-vscl-barcode";
        }
        int colon = locator.indexOf(':');
        if (colon > 0 && isNetworkProtocol(locator.substring(0, colon).toLowerCase())) {
            return MediaSupport.typeOfLocator(locator);
        }
        return null;
    }

    private static boolean isNetworkProtocol(String scheme) {
        for (int i = 0; i < NETWORK_PROTOCOLS.length; i++) {
            if (NETWORK_PROTOCOLS[i].equals(scheme)) {
                return true;
            }
        }
        return false;
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        if (locator == null) {
            MediaSupport.illegalArgument("locator: null");
        }
        boolean[] capture = new boolean[1];
        String type = typeOfLocator(locator, capture);
        CoreBasicPlayer player = type == null ? null : MediaSupport.createPlayer(type, locator, capture[0]);
        if (player == null) {
            throw unsupportedLocator(locator);
        }
        if (locator.startsWith("device:") || locator.startsWith("capture:")) {
            return player;
        }
        Connection connection = Connector.open(locator);
        InputStream stream = null;
        boolean done = false;
        try {
            stream = ((InputConnection) connection).openInputStream();
            if (connection instanceof HttpConnection && ((HttpConnection) connection).getResponseCode() >= 400) {
                throw new IOException("Bad media locator '" + locator + "'");
            }
            long length = -1;
            if (connection instanceof ContentConnection) {
                length = ((ContentConnection) connection).getLength();
            }
            if (length > Integer.MAX_VALUE || length < -1) {
                throw new IOException();
            }
            player.setStream(stream, (int) length);
            done = true;
        } catch (NativeMediaException e) {
            throw unsupportedLocator(locator);
        } finally {
            // The stream stays open for the player; a failed call closes it.
            connection.close();
            if (!done && stream != null) {
                stream.close();
            }
        }
        return player;
    }

    private static MediaException unsupportedLocator(String locator) {
        return new MediaException("locator: Unsupported type '" + locator + "'");
    }

    public static Player createPlayer(InputStream stream, String type) throws IOException, MediaException {
        if (stream == null) {
            MediaSupport.illegalArgument("stream: null");
        }
        if (type == null) {
            throw new MediaException("type: null");
        }
        if (MediaSupport.specialFormatCode(type) != -1) {
            throw new MediaException("type: unsupported");
        }
        CoreBasicPlayer player = MediaSupport.createPlayer(type, null, false);
        if (player == null) {
            throw new MediaException("type: unsupported");
        }
        try {
            player.setStream(stream, -1);
        } catch (NativeMediaException e) {
            throw new MediaException("type: unsupported");
        }
        return player;
    }

    public static Player createPlayer(DataSource source) throws IOException, MediaException {
        if (source == null) {
            MediaSupport.illegalArgument("source: null");
        }
        CoreBasicPlayer player = MediaSupport.createPlayer(source.getContentType(), null, false);
        if (player == null) {
            throw new MediaException("type: unsupported");
        }
        try {
            player.setDataSource(source);
        } catch (NativeMediaException e) {
            throw new MediaException("type: unsupported");
        }
        return player;
    }

    // ---- supported types and protocols

    public static String[] supportedProtocols(String contentType) {
        if (contentType != null && !MediaSupport.isSupportedType(contentType)) {
            return new String[0];
        }
        Vector protocols = new Vector(5);
        for (int i = 0; i < NETWORK_PROTOCOLS.length; i++) {
            protocols.addElement(NETWORK_PROTOCOLS[i]);
        }
        if (contentType == null || contentType.equals(TONE_TYPE) || contentType.equals(MIDI_TYPE)) {
            protocols.addElement("device");
        }
        if (contentType == null ? MediaSupport.isAnyCaptureSupported() : MediaSupport.isCaptureSupported(contentType)) {
            protocols.addElement("capture");
        }
        return toArray(protocols);
    }

    public static String[] supportedContentTypes(String protocol) {
        Vector types = MediaSupport.supportedTypes();
        if (protocol == null) {
            return toArray(types);
        }
        Vector kept = new Vector(types.size());
        for (int i = 0; i < types.size(); i++) {
            String type = (String) types.elementAt(i);
            String[] protocols = supportedProtocols(type);
            for (int j = 0; j < protocols.length; j++) {
                if (protocols[j].equals(protocol)) {
                    kept.addElement(type);
                    break;
                }
            }
        }
        return toArray(kept);
    }

    private static String[] toArray(Vector v) {
        String[] a = new String[v.size()];
        v.copyInto(a);
        return a;
    }

    // ---- single tones

    // Plays on its own engine and returns at once; the engine lets go of
    // itself at the tone's end. Failures are not reported.
    public static void playTone(int note, int duration, int volume) {
        if (note < 0 || note > 127) {
            MediaSupport.illegalArgument("invalid note (" + note + ")");
        }
        if (duration <= 0) {
            MediaSupport.illegalArgument("invalid duration (" + duration + ")");
        }
        int level = volume < 0 ? 0 : volume > 100 ? 100 : volume;
        NativePlayerEngine engine = null;
        try {
            ToneSequenceParser parser = (ToneSequenceParser) MediaSupport.createParser(TONE_TYPE);
            parser.makeSingleNote(note, duration);
            engine = MediaSupport.engineForParser(parser);
            engine.setListener(new ToneEndListener());
            engine.setVolume(level);
            engine.start();
        } catch (NativeMediaException e) {
            release(engine);
        } catch (IOException e) {
            release(engine);
        }
    }

    private static void release(NativePlayerEngine engine) {
        if (engine == null) {
            return;
        }
        try {
            engine.unrealize();
        } catch (NativeMediaException ignored) {
            // Released below all the same.
        }
        try {
            engine.close();
        } catch (NativeMediaException ignored) {
            // Released below all the same.
        }
        engine.releaseData();
    }
}
