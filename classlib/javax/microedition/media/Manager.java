package javax.microedition.media;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.protocol.DataSource;
import com.vylo.media.MediaLocators;
import com.vylo.media.SystemTimeBase;

// The entry of the media API; the work is MediaLocators'.
public final class Manager {
    public static final String TONE_DEVICE_LOCATOR = "device://tone";
    public static final String MIDI_DEVICE_LOCATOR = "device://midi";

    private static final TimeBase systemTimeBase = new SystemTimeBase();

    private Manager() {
    }

    public static String[] getSupportedContentTypes(String protocol) {
        return MediaLocators.supportedContentTypes(protocol);
    }

    public static String[] getSupportedProtocols(String contentType) {
        return MediaLocators.supportedProtocols(contentType);
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        return MediaLocators.createPlayer(locator);
    }

    public static Player createPlayer(InputStream stream, String type) throws IOException, MediaException {
        return MediaLocators.createPlayer(stream, type);
    }

    public static Player createPlayer(DataSource source) throws IOException, MediaException {
        return MediaLocators.createPlayer(source);
    }

    public static void playTone(int note, int duration, int volume) throws MediaException {
        MediaLocators.playTone(note, duration, volume);
    }

    public static TimeBase getSystemTimeBase() {
        return systemTimeBase;
    }
}
