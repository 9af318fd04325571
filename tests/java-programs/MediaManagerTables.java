import com.vylo.media.MediaSupport;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;

// Manager's tables: the supported content types per protocol, the
// protocols per content type, and what each kind of locator gives (a
// player without data, the connection's failure once accepted, or the
// refusal); with the support tables' format codes, locator types and
// control masks behind them.
public class MediaManagerTables implements Runnable {
    static String list(String[] items) {
        StringBuffer b = new StringBuffer("{");
        for (int i = 0; i < items.length; i++) {
            b.append(i == 0 ? "" : ", ").append('"').append(items[i]).append('"');
        }
        return b.append('}').toString();
    }

    static void types(String protocol) {
        System.out.println("getSupportedContentTypes(" + protocol + ") = " + list(Manager.getSupportedContentTypes(protocol)));
    }

    static void protocols(String type) {
        System.out.println("getSupportedProtocols(" + type + ") = " + list(Manager.getSupportedProtocols(type)));
    }

    static void locator(String locator) {
        String result;
        try {
            Player p = Manager.createPlayer(locator);
            result = "player state " + p.getState();
            p.realize();
            result += ", " + p.getContentType();
            p.close();
        } catch (MediaException e) {
            result = "MediaException " + e.getMessage();
        } catch (Exception e) {
            // Accepted: the data's connection failed.
            result = "accepted, then " + e.getClass().getName();
        }
        System.out.println(locator + ": " + result);
    }

    public void run() {
        String[] protocolCases = {null, "http", "https", "file", "device", "capture", "rtsp"};
        for (int i = 0; i < protocolCases.length; i++) {
            types(protocolCases[i]);
        }
        String[] typeCases = {null, "audio/x-tone-seq", "audio/midi", "audio/x-midi", "audio/sp-midi", "audio/x-wav",
            "AUDIO/MIDI", "audio/mpeg", "video/vnd.quorvale.capture", "text/plain"};
        for (int i = 0; i < typeCases.length; i++) {
            protocols(typeCases[i]);
        }
        String[] locators = {"device://tone", "device://midi", "device://TONE", "device://tone2", "capture://audio",
            "capture://audio?encoding=amr", "capture://radio", "capture://video", "capture://barcode",
            "file:///media/absent.wav", "FILE:///media/absent.mid", "file:///media/absent.jts",
            "file:///media/absent.mp3", "file:///media/absent.wav?x=1", "file:///media/absent.txt",
            "rtsp://host/a.wav", ":a.wav", "nothing", "HTTP://127.0.0.1:1/a.mid"};
        for (int i = 0; i < locators.length; i++) {
            locator(locators[i]);
        }
        try {
            Manager.createPlayer((String) null);
        } catch (Exception e) {
            System.out.println("createPlayer(null): " + e);
        }
        String[] codeCases = {"Audio/MIDI", "audio/x-wav", "video/vnd.quorvale.capture", "application/x-vscl-barcode",
            "audio/qcelp", "x/unknown", null};
        for (int i = 0; i < codeCases.length; i++) {
            System.out.println("formatCode(" + codeCases[i] + ") = " + MediaSupport.formatCode(codeCases[i])
                    + ", specialFormatCode = " + MediaSupport.specialFormatCode(codeCases[i]));
        }
        String[] endings = {"a.MID", "a.midi", "a.m4a", "a.mp4", "a.m4v", "a.rmvb", "a.jts", "a.txt", "a"};
        for (int i = 0; i < endings.length; i++) {
            System.out.println("typeOfLocator(" + endings[i] + ") = \"" + MediaSupport.typeOfLocator(endings[i]) + "\"");
        }
        int[] codes = {1, 2, 2, 3, 0x8A, 5};
        String[] maskLocators = {null, "device://midi", "http://h/a.mid", null, null, null};
        for (int i = 0; i < codes.length; i++) {
            System.out.println("controlMask(" + codes[i] + ", " + maskLocators[i] + ") = 0x"
                    + Integer.toHexString(MediaSupport.controlMask(codes[i], maskLocators[i])));
        }
        System.out.println("createPlayer(audio/mpeg) = " + MediaSupport.createPlayer("audio/mpeg", "http://h/a.mp3", false));
        System.out.println("createPlayer(audio/x-wav, capture) = "
                + MediaSupport.createPlayer("audio/x-wav", "capture://audio", true));
        System.out.println("splitList = " + MediaSupport.splitList("  audio/midi   audio/x-wav x ", ' '));
    }
}
