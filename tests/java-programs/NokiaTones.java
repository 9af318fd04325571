import com.vylo.nokia.NokiaToneToMidi;
import java.util.Random;

// Ringing tones turned into MIDI files: the notes of each file as key and
// milliseconds. The tones were written by tests/tools/ringing_tone_encoder.py
// from its field table. Then every prefix of a tone, and random bytes: a
// file or the no-note exception, never another exception. For
// tests/tools/nokia_tone_check.sh, -DNokiaTones.hex=HEX,HEX,... prints the
// file of each tone given as hex, or the exception.
public class NokiaTones implements Runnable {
    static final String[][] CASES = {
        {"02 4A 3A 40 00: two commands, a song of no pattern", "024a3a4000"},
        {"empty data", ""},
        {"A (10) at octave 1, a quarter note", "024a3a40040002690000"},
        {"A at octave 0", "024a3a40040004834800"},
        {"a whole C at tempo index 31", "024a3a400400053e440000"},
        {"durations 6 and 7, then a quarter", "024a3a400400064f0538558000"},
        {"a note at volume 0, then volume 7", "024a3a40040009408a2b924000"},
        {"style, C, pause, note 13, B at octave 3; second pattern at tempo 0", "024a3a4008000cd22c20c3ac59c80400a00c5000"},
        {"only durations 6 and 7", "024a3a400400044f053800"},
        {"a cancel and a unicode command before the song", "030a22443a40040002690000"},
        {"a temporary song", "024a3a804000269000"},
        {"song type 3 ends the data", "024a3ac04000269000"},
        {"an unknown command ends the data", "024a7e00"},
    };

    static byte[] fromHex(String hex) {
        byte[] b = new byte[hex.length() / 2];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
        }
        return b;
    }

    static String hex(byte[] b) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            s.append(Integer.toHexString((b[i] & 0xFF) | 0x100).substring(1));
        }
        return s.toString();
    }

    static int at;

    static int delta(byte[] f) {
        int value = 0;
        int b;
        do {
            b = f[at++] & 0xFF;
            value = value << 7 | b & 0x7F;
        } while ((b & 0x80) != 0);
        return value;
    }

    // The notes of a one-track file of note on and off events: key, start
    // and length in milliseconds (one tick is one).
    static String notes(byte[] f) {
        StringBuffer s = new StringBuffer();
        at = 22;
        int t = 0;
        int onAt = 0;
        while (at < f.length) {
            t += delta(f);
            int status = f[at] & 0xFF;
            if (status == 0xFF) {
                break;
            }
            int key = f[at + 1];
            at += 3;
            if (status == 0x90) {
                onAt = t;
            } else {
                s.append(s.length() == 0 ? "" : ", ").append(key).append(" at ").append(onAt).append(" for ")
                        .append(t - onAt);
            }
        }
        return s.length() == 0 ? "no note events" : s.toString();
    }

    // "file: ..." or "no note", or any other exception by name.
    static String convert(byte[] tone, boolean asHex) {
        try {
            byte[] file = new NokiaToneToMidi().convertToMidi(tone);
            return asHex ? "midi " + hex(file) : notes(file) + " (" + file.length + " bytes)";
        } catch (IllegalArgumentException e) {
            if ("The Nokia Ringing Tone data is illegal, There is no note in it for playing".equals(e.getMessage())) {
                return "no note";
            }
            return "other " + e;
        } catch (RuntimeException e) {
            return "other " + e;
        }
    }

    static void prefixes(byte[] tone) {
        StringBuffer s = new StringBuffer();
        for (int n = 0; n <= tone.length; n++) {
            byte[] prefix = new byte[n];
            System.arraycopy(tone, 0, prefix, 0, n);
            String result = convert(prefix, false);
            s.append(n).append(": ").append(result.startsWith("no note") ? "no note" : result).append('\n');
        }
        System.out.print(s);
    }

    // Random bytes, some after the head of a song so that patterns are read.
    static void randomData() {
        Random random = new Random(72);
        byte[] head = fromHex("024a3a40");
        int files = 0;
        int noNote = 0;
        for (int i = 0; i < 3000; i++) {
            byte[] data = new byte[random.nextInt(48)];
            for (int j = 0; j < data.length; j++) {
                data[j] = (byte) random.nextInt(256);
            }
            if (i % 2 == 1 && data.length >= head.length) {
                System.arraycopy(head, 0, data, 0, head.length);
            }
            String result = convert(data, false);
            if (result.startsWith("other")) {
                System.out.println("random " + hex(data) + ": " + result);
            } else if (result.equals("no note")) {
                noNote++;
            } else {
                files++;
            }
        }
        System.out.println("random data: " + files + " files, " + noNote + " without notes");
    }

    public void run() {
        String given = System.getProperty("NokiaTones.hex");
        if (given != null) {
            int start = 0;
            while (start < given.length()) {
                int end = given.indexOf(',', start);
                end = end < 0 ? given.length() : end;
                System.out.println(convert(fromHex(given.substring(start, end)), true));
                start = end + 1;
            }
            return;
        }
        for (int i = 0; i < CASES.length; i++) {
            System.out.println(CASES[i][0] + ": " + convert(fromHex(CASES[i][1]), false));
        }
        System.out.println("prefixes of a tone of two patterns:");
        prefixes(fromHex(CASES[7][1]));
        randomData();
    }
}
