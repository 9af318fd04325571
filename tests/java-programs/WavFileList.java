import com.vylo.io.BinaryInputStream;
import com.vylo.io.NativeFile;
import com.vylo.media.MetadataItem;
import com.vylo.media.MetadataListener;
import com.vylo.media.WavFileParser;
import java.io.IOException;
import java.util.Vector;

// The WAV files in /media/ of the file system, read from their file streams
// (which go back by themselves, so nothing is copied), one line each:
// format, data, duration, the bytes read at 30 s and the bytes read in
// all, or the error. tests/tools/wav_sox_check.sh fills /media/ with sox.
public class WavFileList implements Runnable, MetadataListener {
    final StringBuffer items = new StringBuffer();

    public void addMetadataItem(MetadataItem item) {
        items.append(items.length() == 0 ? " | items: " : ", ").append(item.toString());
    }

    static String hex(byte[] b, int n) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < n; i++) {
            out.append(Integer.toHexString((b[i] & 0xff) | 0x100).substring(1));
        }
        return out.toString();
    }

    String describe(String path) throws IOException {
        items.setLength(0);
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        WavFileParser p = new WavFileParser();
        p.contentType = WavFileParser.CONTENT_TYPE;
        p.setStream(in, WavFileParser.CONTENT_TYPE, -1);
        try {
            p.setMetadataListener(this);
            p.reset();
            StringBuffer out = new StringBuffer("channels " + p.channels() + " rate " + p.sampleRate() + " bits "
                    + p.bitsPerSample() + " data " + p.dataLength() + " start " + p.dataStart() + " duration "
                    + p.duration());
            if (p.duration() > 30000) {
                p.seekTime(30000);
                int at = p.position();
                byte[] bytes = new byte[8];
                int n = p.read(bytes, 0, 8);
                out.append(" at30s " + at + " " + hex(bytes, n));
            }
            byte[] buffer = new byte[4096];
            int total = 0;
            p.seekTime(0);
            for (int n; (n = p.read(buffer, 0, buffer.length)) > 0;) {
                total += n;
            }
            out.append(" read " + total);
            return out.toString() + items;
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        } finally {
            p.release();
        }
    }

    public void run() {
        try {
            Vector found = NativeFile.list("/media/");
            String[] paths = new String[found.size()];
            found.copyInto(paths);
            // Listing order is the file system's: sorted, the lines are repeatable.
            for (int i = 1; i < paths.length; i++) {
                for (int j = i; j > 0 && paths[j - 1].compareTo(paths[j]) > 0; j--) {
                    String t = paths[j];
                    paths[j] = paths[j - 1];
                    paths[j - 1] = t;
                }
            }
            for (int i = 0; i < paths.length; i++) {
                if (paths[i].endsWith(".wav")) {
                    System.out.println(paths[i].substring(paths[i].lastIndexOf('/') + 1) + ": " + describe(paths[i]));
                }
            }
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }
}
