package com.nokia.mid.sound;

import com.vylo.media.MediaSupport;
import javax.microedition.media.Player;
import javax.microedition.media.control.VolumeControl;

// Nokia sounds over the media players: the data each constructor takes or
// refuses, the tone file, silent tones, loop counts, gain, the states and
// the listener's events as sounds play, stop, resume, replace each other
// and are released. In com.nokia.mid.sound to see a sound's data and
// player; run by the name NokiaSounds.args gives.
public class NokiaSounds implements Runnable {
    final StringBuffer log = new StringBuffer();

    final class Listener implements SoundListener {
        final String name;

        Listener(String name) {
            this.name = name;
        }

        public void soundStateChanged(Sound sound, int event) {
            synchronized (log) {
                log.append(log.length() == 0 ? "" : ", ").append(name).append(' ').append(stateName(event));
                log.notifyAll();
            }
        }
    }

    static String stateName(int state) {
        switch (state) {
        case Sound.SOUND_PLAYING:
            return "playing";
        case Sound.SOUND_STOPPED:
            return "stopped";
        case Sound.SOUND_UNINITIALIZED:
            return "uninitialized";
        default:
            return "state " + state;
        }
    }

    // Waits until the log holds the text, then prints and clears the log.
    void expect(String title, String until) throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        synchronized (log) {
            while (log.toString().indexOf(until) < 0 && System.currentTimeMillis() < end) {
                log.wait(100);
            }
            System.out.println(title + ": " + log);
            log.setLength(0);
        }
    }

    // Prints what the log gathered over a while.
    void settle(String title, int ms) throws InterruptedException {
        Thread.sleep(ms);
        synchronized (log) {
            System.out.println(title + ": " + (log.length() == 0 ? "no events" : log.toString()));
            log.setLength(0);
        }
    }

    static String hex(byte[] b) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            s.append(i == 0 ? "" : " ").append(Integer.toHexString((b[i] & 0xFF) | 0x100).substring(1));
        }
        return s.toString();
    }

    static String player(Sound s) {
        return s.player == null ? "no player" : "player state " + s.player.getState();
    }

    static final String[] REFUSED = {
        "Sound(null, FORMAT_TONE)", "Sound(data, 3)", "Sound(\"RIF\", FORMAT_WAV)", "Sound(\"\", FORMAT_WAV)",
        "Sound(\"OggS\", FORMAT_WAV)", "Sound(a tone without notes, FORMAT_TONE)", "Sound(440, 0)",
        "init(440, -5)", "Sound(-1, 100)", "play(-1)", "getConcurrentSoundCount(2)",
        "play(1) of \"MThd\" and nothing more", "play(1) of a WAV cut after \"RIFF\""};

    static void refused(int which) {
        String result = "accepted";
        try {
            switch (which) {
            case 0: new Sound(null, Sound.FORMAT_TONE); break;
            case 1: new Sound("RIFF".getBytes(), 3); break;
            case 2: new Sound("RIF".getBytes(), Sound.FORMAT_WAV); break;
            case 3: new Sound(new byte[0], Sound.FORMAT_WAV); break;
            case 4: new Sound("OggS".getBytes(), Sound.FORMAT_WAV); break;
            case 5: new Sound(new byte[] {2, 0x4A, 0x3A, 0x40, 0}, Sound.FORMAT_TONE); break;
            case 6: new Sound(440, 0); break;
            case 7: new Sound(440, 100).init(440, -5); break;
            case 8: new Sound(-1, 100); break;
            case 9: new Sound(440, 100).play(-1); break;
            case 10: Sound.getConcurrentSoundCount(2); break;
            case 11: new Sound("MThd".getBytes(), Sound.FORMAT_WAV).play(1); break;
            default: new Sound("RIFF".getBytes(), Sound.FORMAT_WAV).play(1); break;
            }
        } catch (RuntimeException e) {
            result = e.getClass().getName() + " \"" + e.getMessage() + "\"";
        }
        System.out.println("  " + REFUSED[which] + ": " + result);
    }

    public void run() {
        MediaSupport.startService();
        try {
            steps();
        } catch (Exception e) {
            System.out.println("unexpected " + e);
        }
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }

    void steps() throws Exception {
        int[] formats = Sound.getSupportedFormats();
        System.out.println("formats " + formats[0] + " " + formats[1] + ", concurrent sounds "
                + Sound.getConcurrentSoundCount(Sound.FORMAT_TONE) + " " + Sound.getConcurrentSoundCount(Sound.FORMAT_WAV));
        System.out.println("refused:");
        for (int i = 0; i < REFUSED.length; i++) {
            refused(i);
        }

        Sound tone = new Sound(440, 1000);
        System.out.println("Sound(440, 1000): " + tone.contentType + ", " + tone.data.length + " bytes: " + hex(tone.data)
                + "; state " + stateName(tone.getState()) + ", gain " + tone.getGain());
        Sound longest = new Sound(20000, 0x7FFFFFFFFFFFL);
        System.out.println("Sound(20000, 2^47 - 1) note: " + hex(longest.data).substring(3 * 22));

        tone.play(255);
        System.out.println("play(255): " + player(tone) + ", state " + stateName(tone.getState()));

        tone.setGain(300);
        System.out.println("setGain(300): gain " + tone.getGain());
        tone.setGain(-4);
        System.out.println("setGain(-4): gain " + tone.getGain());
        tone.setGain(300);
        tone.play(1);
        VolumeControl volume = (VolumeControl) tone.player.getControl("VolumeControl");
        // Gain 255 is the player's level 100.
        System.out.println("played at gain 255: " + (volume == null ? "no volume control" : "level " + volume.getLevel()));
        tone.release();
        System.out.println("release: gain " + tone.getGain() + ", state " + stateName(tone.getState()) + ", "
                + player(tone));

        Sound silent = new Sound(0, 500);
        silent.setSoundListener(new Listener("silent"));
        silent.play(1);
        System.out.println("Sound(0, 500) played: silent " + silent.silent + ", " + player(silent) + ", state "
                + stateName(silent.getState()));
        settle("its events over 800 ms", 800);

        Sound a = new Sound(440, 4000);
        a.setSoundListener(new Listener("A"));
        a.play(1);
        expect("A plays", "A playing");
        Sound b = new Sound(880, 300);
        b.setSoundListener(new Listener("B"));
        b.play(1);
        expect("B plays after A", "B stopped");
        System.out.println("A: " + player(a) + ", state " + stateName(a.getState()) + "; B: " + player(b) + ", state "
                + stateName(b.getState()));

        Sound midi = new Sound(new Sound(660, 1000).data, Sound.FORMAT_WAV);
        midi.setSoundListener(new Listener("MThd"));
        midi.play(2);
        System.out.println("\"MThd\" data as FORMAT_WAV: " + midi.contentType + ", player " + midi.player.getContentType());
        expect("played twice", "stopped, MThd playing, MThd stopped");

        a.play(0);
        expect("A again, endless", "A playing");
        a.stop();
        expect("stop", "A stopped");
        System.out.println("stopped: state " + stateName(a.getState()));
        Player first = a.player;
        a.resume();
        expect("a tone resumes from its start with a new player", "A playing");
        System.out.println("new player " + (a.player != first) + ", the old one's state " + first.getState());
        a.release();
        expect("release", "A uninitialized");
        settle("after release", 300);
        System.out.println("released: state " + stateName(a.getState()) + ", " + player(a));
        a.play(1);
        System.out.println("play after release: " + player(a));

        midi.play(1);
        expect("MThd again", "MThd playing");
        midi.stop();
        first = midi.player;
        midi.resume();
        expect("a WAV sound resumes with the same player", "MThd stopped, MThd playing, MThd stopped");
        System.out.println("same player " + (midi.player == first));
        midi.setSoundListener(null);
        midi.release();
        settle("released without a listener", 300);

        Sound quiet = new Sound(440, 300);
        quiet.play(1);
        quiet.init(new Sound(550, 200).data, Sound.FORMAT_WAV);
        System.out.println("init with new data: " + player(quiet) + ", state " + stateName(quiet.getState()));
    }
}
