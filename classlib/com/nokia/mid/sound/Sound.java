package com.nokia.mid.sound;

import com.vylo.media.MidiFileBuilder;
import com.vylo.nokia.NokiaPlayerListener;
import com.vylo.nokia.NokiaToneToMidi;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.control.VolumeControl;

// A sound of the Nokia UI API, played through a media player made from its
// data at each play: single tones and ringing tones as MIDI files, WAV data
// as it is. Only one sound plays at a time: starting one closes the player
// of the one that played before.
public class Sound {
    public static final int FORMAT_TONE = 1;
    public static final int FORMAT_WAV = 5;
    public static final int SOUND_PLAYING = 0;
    public static final int SOUND_STOPPED = 1;
    public static final int SOUND_UNINITIALIZED = 3;

    private static final String MIDI = "audio/midi";
    private static final String WAV = "audio/x-wav";
    private static final int DEFAULT_GAIN = 166;
    private static final int LONGEST_NOTE_MS = 0x0FFFFFFF;
    private static final int TONE_PROGRAM = 75;
    private static final int VOLUME_CONTROLLER = 7;
    private static final int TONE_VELOCITY = 64;
    private static final int LOOP_LIMIT = 254;
    private static final String BAD_DATA = "The sound values/data is illegal or corrupt";

    private static final int[] SUPPORTED_FORMATS = {FORMAT_TONE, FORMAT_WAV};
    // Guards every player operation of every sound, and the active player.
    private static final Object lock = new Object();
    private static Player activePlayer;

    byte[] data;
    boolean initialized;
    String contentType;
    // A tone of frequency 0: its player is realized but never started.
    boolean silent;
    int type;
    int loop;
    Player player;
    NokiaPlayerListener playerListener = new NokiaPlayerListener();
    NokiaToneToMidi converter = new NokiaToneToMidi();
    int gain = DEFAULT_GAIN;

    public Sound(byte[] data, int type) {
        init(data, type);
    }

    public Sound(int freq, long duration) {
        if (duration <= 0) {
            throw new IllegalArgumentException("duration: negative or zero.");
        }
        init(freq, duration);
    }

    public void init(byte[] data, int type) {
        release();
        player = null;
        if (data == null) {
            throw new NullPointerException("the data is null.");
        }
        if (type == FORMAT_TONE) {
            this.data = converter.convertToMidi(data);
            contentType = MIDI;
        } else if (type == FORMAT_WAV) {
            this.data = new byte[data.length];
            System.arraycopy(data, 0, this.data, 0, data.length);
            contentType = wavContentType(data);
        } else {
            throw new IllegalArgumentException("unsupported type.");
        }
        silent = false;
        this.type = type;
        initialized = true;
    }

    // WAV data may also be a MIDI file.
    private static String wavContentType(byte[] data) {
        if (startsWith(data, "RIFF")) {
            return WAV;
        }
        if (startsWith(data, "MThd")) {
            return MIDI;
        }
        throw new IllegalArgumentException("error data.");
    }

    private static boolean startsWith(byte[] data, String magic) {
        if (data.length < magic.length()) {
            return false;
        }
        for (int i = 0; i < magic.length(); i++) {
            if (data[i] != magic.charAt(i)) {
                return false;
            }
        }
        return true;
    }

    public void init(int freq, long duration) {
        release();
        if (duration <= 0) {
            throw new IllegalArgumentException("duration: negative or zero");
        }
        if (freq < 0) {
            throw new IllegalArgumentException("freq: not in given range");
        }
        silent = freq == 0;
        contentType = MIDI;
        type = FORMAT_TONE;
        MidiFileBuilder builder = new MidiFileBuilder(1);
        builder.controlChange(0, VOLUME_CONTROLLER, 127);
        builder.programChange(0, TONE_PROGRAM);
        int ms = (int) Math.min(duration, LONGEST_NOTE_MS);
        builder.noteEvent(0, MidiFileBuilder.frequencyToNote(freq), TONE_VELOCITY, ms);
        data = builder.toByteArray();
        initialized = true;
    }

    public void play(int loop) {
        if (loop < 0) {
            throw new IllegalArgumentException("loop: negative");
        }
        if (loop > LOOP_LIMIT || !initialized) {
            return;
        }
        this.loop = loop;
        synchronized (lock) {
            retirePlayer();
            try {
                player = Manager.createPlayer(new ByteArrayInputStream(data), contentType);
            } catch (IOException e) {
                throw new IllegalArgumentException(BAD_DATA);
            } catch (MediaException e) {
                throw new IllegalArgumentException(BAD_DATA);
            }
            try {
                if (playerListener.hasSoundListener()) {
                    player.addPlayerListener(playerListener);
                }
                player.realize();
                playerListener.resetSoundListener();
                player.setLoopCount(loop == 0 ? Integer.MAX_VALUE : loop);
                VolumeControl volume = (VolumeControl) player.getControl("VolumeControl");
                if (volume != null) {
                    volume.setLevel(gain * 100 / 255);
                }
                becomeActive(player);
                if (!silent) {
                    player.start();
                }
            } catch (MediaException e) {
                throw new IllegalArgumentException(BAD_DATA);
            }
        }
    }

    // This sound's last player goes, telling the application that it stopped
    // playing; its own events no longer reach the application.
    private void retirePlayer() {
        if (player == null) {
            return;
        }
        if (playerListener.hasSoundListener() && player.getState() == Player.STARTED) {
            playerListener.sendEventToListener(SOUND_STOPPED);
        }
        playerListener.rejectSoundListener();
        if (player.getState() != Player.CLOSED) {
            player.removePlayerListener(playerListener);
            player.close();
        }
    }

    // Only the active player may sound: the one before it is stopped and
    // closed. Called with the lock held.
    private static void becomeActive(Player next) throws MediaException {
        Player previous = activePlayer;
        activePlayer = next;
        if (previous == null || previous == next) {
            return;
        }
        if (previous.getState() == Player.STARTED) {
            previous.stop();
        }
        if (previous.getState() != Player.CLOSED) {
            previous.close();
        }
    }

    private static void leaveActive(Player p) {
        if (activePlayer == p) {
            activePlayer = null;
        }
    }

    public void stop() {
        if (player == null) {
            return;
        }
        synchronized (lock) {
            if (player.getState() != Player.CLOSED) {
                try {
                    player.stop();
                } catch (MediaException e) {
                    // The player stays as it was; stop has nothing to report.
                }
            }
            leaveActive(player);
        }
    }

    public void resume() {
        if (player == null) {
            return;
        }
        int state = player.getState();
        if (state == Player.CLOSED || state == Player.STARTED) {
            return;
        }
        if (type == FORMAT_TONE) {
            play(loop);
            return;
        }
        synchronized (lock) {
            try {
                becomeActive(player);
                if (!silent) {
                    player.start();
                }
            } catch (MediaException e) {
                // Resuming has nothing to report: the sound stays stopped.
            }
        }
    }

    public void release() {
        gain = DEFAULT_GAIN;
        if (!initialized) {
            return;
        }
        initialized = false;
        synchronized (lock) {
            if (player != null) {
                if (player.getState() != Player.CLOSED) {
                    player.removePlayerListener(playerListener);
                    playerListener.rejectSoundListener();
                    try {
                        player.stop();
                    } catch (MediaException e) {
                        // Closed next anyway.
                    }
                    player.close();
                }
                leaveActive(player);
            }
            playerListener.sendEventToListener(SOUND_UNINITIALIZED);
        }
    }

    public int getState() {
        if (player == null) {
            return initialized ? SOUND_STOPPED : SOUND_UNINITIALIZED;
        }
        switch (player.getState()) {
        case Player.CLOSED:
            return SOUND_UNINITIALIZED;
        case Player.STARTED:
            return SOUND_PLAYING;
        default:
            return SOUND_STOPPED;
        }
    }

    // Takes effect at the next play.
    public void setGain(int gain) {
        this.gain = gain > 255 ? 255 : gain < 0 ? 0 : gain;
    }

    public int getGain() {
        return gain;
    }

    public void setSoundListener(SoundListener listener) {
        playerListener.setSoundListener(this, listener);
        synchronized (lock) {
            if (player != null && player.getState() != Player.CLOSED) {
                player.removePlayerListener(playerListener);
                player.addPlayerListener(playerListener);
            }
        }
    }

    public static int getConcurrentSoundCount(int type) {
        if (type != FORMAT_TONE && type != FORMAT_WAV) {
            throw new IllegalArgumentException("unsupported type.");
        }
        return 1;
    }

    public static int[] getSupportedFormats() {
        int[] formats = new int[SUPPORTED_FORMATS.length];
        System.arraycopy(SUPPORTED_FORMATS, 0, formats, 0, formats.length);
        return formats;
    }
}
