package com.nokia.mid.sound;

import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import java.io.ByteArrayOutputStream;
import java.io.InputStream;

// Plays Sound(440, 1000) and the WAV file /media/sox.wav as FORMAT_WAV,
// both at gain 255, into the audio output that tests/tools/nokia_sound_check.sh
// sets to WAV files, one after the other. Prints the tone's data as hex
// and the states each play went through. In com.nokia.mid.sound to see
// the tone's data.
public class NokiaSoundPlayback implements Runnable, SoundListener {
    final StringBuffer states = new StringBuffer();

    public synchronized void soundStateChanged(Sound sound, int event) {
        states.append(states.length() == 0 ? "" : " ").append(event);
        notifyAll();
    }

    // Plays once to its end (playing, then stopped), releases the sound
    // (uninitialized) and prints the states.
    void play(String title, Sound sound) throws InterruptedException {
        sound.setSoundListener(this);
        sound.setGain(255);
        sound.play(1);
        synchronized (this) {
            long end = System.currentTimeMillis() + 60000;
            while (!states.toString().equals("0 1") && System.currentTimeMillis() < end) {
                wait(100);
            }
        }
        sound.release();
        synchronized (this) {
            System.out.println(title + " states " + states);
            states.setLength(0);
        }
    }

    static byte[] read(String path) throws Exception {
        InputStream in = NativeFile.openInputStream(path, 1);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        for (int n; (n = in.read(buffer)) > 0;) {
            out.write(buffer, 0, n);
        }
        in.close();
        return out.toByteArray();
    }

    public void run() {
        MediaSupport.startService();
        FileSystemRegistryImpl.start(true, 1);
        try {
            Sound tone = new Sound(440, 1000);
            StringBuffer hex = new StringBuffer();
            for (int i = 0; i < tone.data.length; i++) {
                hex.append(Integer.toHexString((tone.data[i] & 0xFF) | 0x100).substring(1));
            }
            System.out.println("tone " + hex);
            play("tone", tone);
            play("wav", new Sound(read("/media/sox.wav"), Sound.FORMAT_WAV));
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
        FileSystemRegistryImpl.stop();
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
