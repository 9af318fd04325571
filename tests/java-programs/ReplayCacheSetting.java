import com.vylo.media.MediaParser;
import java.io.IOException;
import java.io.InputStream;

// The replay cap of one-pass media streams comes from the setting
// com.vylo.media.replayCacheLimit (2K in ReplayCacheSetting.args): content
// up to it replays, longer content reads once and then cannot rewind.
public class ReplayCacheSetting implements Runnable {
    static class OnePass extends InputStream {
        final int size;
        int at;

        OnePass(int size) {
            this.size = size;
        }

        public int read() {
            return at < size ? (at++ * 7) & 0xff : -1;
        }
    }

    static String run(int size) throws IOException {
        MediaParser p = new MediaParser();
        p.contentType = "audio/x-test";
        p.setStream(new OnePass(size), "audio/x-test", -1);
        byte[] buffer = new byte[500];
        int first = 0;
        for (int n; (n = p.read(buffer, 0, buffer.length)) > 0;) {
            first += n;
        }
        try {
            p.rewind();
            int again = 0;
            for (int n; (n = p.read(buffer, 0, buffer.length)) > 0;) {
                again += n;
            }
            return size + " bytes: read " + first + ", replayed " + again;
        } catch (IOException e) {
            return size + " bytes: read " + first + ", rewind: IOException " + e.getMessage();
        }
    }

    public void run() {
        try {
            System.out.println(run(2048));
            System.out.println(run(2049));
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }
}
