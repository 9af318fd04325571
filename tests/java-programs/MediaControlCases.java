package com.vylo.media;

import com.vylo.vm.NativeEventDispatcher;
import java.io.ByteArrayInputStream;
import java.util.Vector;
import javax.microedition.media.Control;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.media.control.MetaDataControl;
import javax.microedition.media.control.PitchControl;
import javax.microedition.media.control.RateControl;
import javax.microedition.media.control.StopTimeControl;
import javax.microedition.media.control.TempoControl;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

// The controls' argument, state and event rules as tables: the volume
// level's clamping and its "volumeChanged" events, the stop-time control's
// checks, metadata lookups, the MIDI control's ranges and the events it
// sends (seen by an engine that records them), the tone control's states,
// and which controls each kind of player offers. Audio goes nowhere; the
// sound itself is measured by tests/tools/controls_check.sh.
// In com.vylo.media to give a MIDI player the recording engine.
public class MediaControlCases implements Runnable, PlayerListener {
    final Vector events = new Vector();

    public synchronized void playerUpdate(Player player, String event, Object data) {
        if (event == VOLUME_CHANGED) {
            events.addElement(event + (data == volume ? "" : " with another object"));
        } else if (event == STARTED || event == STOPPED_AT_TIME) {
            events.addElement(event);
        }
        notifyAll();
    }

    // The events that came within the time, cleared.
    synchronized String eventsWithin(long ms) throws InterruptedException {
        long end = System.currentTimeMillis() + ms;
        while (events.isEmpty() && System.currentTimeMillis() < end) {
            wait(end - System.currentTimeMillis());
        }
        Thread.sleep(50);
        String s = events.isEmpty() ? "no event" : events.toString();
        events.removeAllElements();
        return s;
    }

    // A MIDI engine that keeps the events a control sends.
    static final class RecordingMidiEngine extends MidiPlayerEngine {
        final StringBuffer sent = new StringBuffer();

        public void shortMidiEvent(int type, int data1, int data2) {
            sent.append(sent.length() == 0 ? "" : " ").append(hex(type)).append(',').append(hex(data1)).append(',')
                    .append(hex(data2));
        }

        public int longMidiEvent(byte[] bytes, int offset, int length) {
            sent.append(sent.length() == 0 ? "" : " ").append("long ").append(offset).append('+').append(length);
            return length;
        }

        String take() {
            String s = sent.length() == 0 ? "nothing" : sent.toString();
            sent.setLength(0);
            return s;
        }
    }

    static String hex(int v) {
        return Integer.toHexString(v).toUpperCase();
    }

    // Silent 16-bit mono PCM at 8000 Hz as a WAV file.
    static byte[] wav(int ms) {
        int dataLength = ms * 16;
        byte[] b = new byte[44 + dataLength];
        put(b, 0, "RIFF");
        le(b, 4, 36 + dataLength, 4);
        put(b, 8, "WAVEfmt ");
        le(b, 16, 16, 4);
        le(b, 20, 1, 2);
        le(b, 22, 1, 2);
        le(b, 24, 8000, 4);
        le(b, 28, 16000, 4);
        le(b, 32, 2, 2);
        le(b, 34, 16, 2);
        put(b, 36, "data");
        le(b, 40, dataLength, 4);
        return b;
    }

    static void put(byte[] b, int at, String s) {
        for (int i = 0; i < s.length(); i++) {
            b[at + i] = (byte) s.charAt(i);
        }
    }

    static void le(byte[] b, int at, int v, int n) {
        for (int i = 0; i < n; i++) {
            b[at + i] = (byte) (v >> (8 * i));
        }
    }

    static Player wavPlayer(int ms) throws Exception {
        return Manager.createPlayer(new ByteArrayInputStream(wav(ms)), "audio/x-wav");
    }

    static String kinds(Control c) {
        if (c == null) {
            return "null";
        }
        String s = "";
        s += c instanceof MetaDataControl ? "+MetaData" : "";
        s += c instanceof MIDIControl ? "+MIDI" : "";
        s += c instanceof PitchControl ? "+Pitch" : "";
        s += c instanceof RateControl ? "+Rate" : "";
        s += c instanceof TempoControl ? "+Tempo" : "";
        s += c instanceof StopTimeControl ? "+StopTime" : "";
        s += c instanceof ToneControl ? "+Tone" : "";
        s += c instanceof VolumeControl ? "+Volume" : "";
        return s.length() == 0 ? "?" : s.substring(1);
    }

    static String list(Control[] cs) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < cs.length; i++) {
            b.append(i == 0 ? "" : ", ").append(kinds(cs[i]));
        }
        return b.toString();
    }

    static String failure(Throwable e) {
        String name = e.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1) + " " + e.getMessage();
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        try {
            controlsOffered();
            volumeCases();
            stopTimeCases();
            metadataCases();
            midiCases();
            toneCases();
        } catch (Throwable e) {
            System.out.println("unexpected " + e);
        }
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }

    void controlsOffered() throws Exception {
        System.out.println("controls offered:");
        Player w = wavPlayer(100);
        w.realize();
        System.out.println("  WAV: " + list(w.getControls()));
        Control v = w.getControl("VolumeControl");
        System.out.println("  short and full name give one object: "
                + (v == w.getControl("javax.microedition.media.control.VolumeControl")));
        System.out.println("  another package's VolumeControl: " + w.getControl("com.example.VolumeControl"));
        System.out.println("  VideoControl: " + w.getControl("VideoControl"));
        System.out.println("  asked twice, one object: " + (w.getControls()[2] == v));
        w.close();
        String[] devices = {"device://midi", "device://tone"};
        for (int i = 0; i < devices.length; i++) {
            Player p = Manager.createPlayer(devices[i]);
            p.realize();
            System.out.println("  " + devices[i] + ": " + list(p.getControls()));
            p.close();
        }
    }

    VolumeControl volume;

    void volumeStep(String title, int level) throws InterruptedException {
        int result = volume.setLevel(level);
        System.out.println("  " + title + " -> " + result + ", getLevel " + volume.getLevel() + ", "
                + eventsWithin(300));
    }

    void muteStep(String title, boolean mute) throws InterruptedException {
        volume.setMute(mute);
        System.out.println("  " + title + " -> muted " + volume.isMuted() + ", getLevel " + volume.getLevel() + ", "
                + eventsWithin(300));
    }

    void volumeCases() throws Exception {
        System.out.println("volume:");
        Player p = wavPlayer(100);
        p.addPlayerListener(this);
        p.realize();
        volume = (VolumeControl) p.getControl("VolumeControl");
        System.out.println("  before prefetch: getLevel " + volume.getLevel());
        p.prefetch();
        System.out.println("  prefetched: getLevel " + volume.getLevel());
        volumeStep("setLevel(50)", 50);
        volumeStep("setLevel(150)", 150);
        volumeStep("setLevel(100) again", 100);
        volumeStep("setLevel(-5)", -5);
        volumeStep("setLevel(70)", 70);
        muteStep("setMute(true)", true);
        muteStep("setMute(true) again", true);
        NativePlayerEngine engine = ((CoreBasicPlayer) p).engine;
        System.out.println("  muted: engine volume " + engine.getVolume());
        volumeStep("setLevel(40) while muted", 40);
        System.out.println("  still muted: engine volume " + engine.getVolume());
        muteStep("setMute(false)", false);
        System.out.println("  unmuted: engine volume " + engine.getVolume());
        p.close();
    }

    void stopTimeCases() throws Exception {
        System.out.println("stop time:");
        Player p = wavPlayer(3000);
        p.addPlayerListener(this);
        p.realize();
        StopTimeControl stop = (StopTimeControl) p.getControl("StopTimeControl");
        System.out.println("  new player: getStopTime " + stop.getStopTime() + " (Long.MAX_VALUE "
                + (stop.getStopTime() == Long.MAX_VALUE) + ")");
        p.start();
        System.out.println("  started: " + eventsWithin(2000));
        stop.setStopTime(2500000);
        System.out.println("  first setStopTime(2500000) while started: getStopTime " + stop.getStopTime());
        try {
            stop.setStopTime(2000000);
            System.out.println("  second setStopTime while started: accepted");
        } catch (IllegalStateException e) {
            System.out.println("  second setStopTime while started: " + failure(e));
        }
        stop.setStopTime(StopTimeControl.RESET);
        System.out.println("  RESET: getStopTime is Long.MAX_VALUE " + (stop.getStopTime() == Long.MAX_VALUE));
        stop.setStopTime(2000000);
        System.out.println("  after RESET, setStopTime(2000000) while started: getStopTime " + stop.getStopTime());
        p.close();
        events.removeAllElements();
    }

    void metadataCases() throws Exception {
        System.out.println("metadata:");
        Player p = wavPlayer(100);
        p.realize();
        MetaDataControl meta = (MetaDataControl) p.getControl("MetaDataControl");
        System.out.println("  keys of a WAV without INFO: " + meta.getKeys().length);
        String[] keys = {"title", null};
        for (int i = 0; i < keys.length; i++) {
            try {
                System.out.println("  getKeyValue(" + keys[i] + "): " + meta.getKeyValue(keys[i]));
            } catch (IllegalArgumentException e) {
                System.out.println("  getKeyValue(" + keys[i] + "): " + failure(e));
            }
        }
        ((CoreBasicPlayer) p).putMetadata("title", "Put by hand");
        System.out.println("  after putMetadata: getKeyValue(title) " + meta.getKeyValue("title") + ", keys "
                + meta.getKeys().length);
        p.close();
    }

    MIDIControl midi;
    RecordingMidiEngine recorder;

    static final String[] MIDI_CALLS = {
        "getChannelVolume(0)", "getChannelVolume(16)", "getChannelVolume(-1)",
        "setProgram(0, -1, 10)", "setProgram(1, 16383, 127)", "setProgram(2, 130, 5)", "setProgram(16, 0, 0)",
        "setProgram(0, 16384, 0)", "setProgram(0, -2, 0)", "setProgram(0, 0, 128)",
        "setChannelVolume(2, 127)", "setChannelVolume(0, 128)", "setChannelVolume(-1, 0)",
        "shortMidiEvent(0x80, 0, 0)", "shortMidiEvent(0xEF, 127, 127)", "shortMidiEvent(0xF0, 0, 0)",
        "shortMidiEvent(0xF7, 0, 0)", "shortMidiEvent(0xF8, 0, 0)", "shortMidiEvent(0xFE, 0, 0)",
        "shortMidiEvent(0x7F, 0, 0)", "shortMidiEvent(0x100, 0, 0)", "shortMidiEvent(0x90, 128, 0)",
        "shortMidiEvent(0x90, 0, -1)",
        "longMidiEvent(null, 0, 1)", "longMidiEvent(buf4, -1, 1)", "longMidiEvent(buf4, 0, -1)",
        "longMidiEvent(buf4, 2, 3)", "longMidiEvent(buf4, 0x7FFFFFFF, 2)", "longMidiEvent(buf4, 0, 0)",
        "longMidiEvent(buf4, 1, 3)",
        "isBankQuerySupported", "getProgram(0)", "getBankList(true)", "getProgramList(0)", "getProgramName(0, 0)",
        "getKeyName(0, 0, 60)",
    };

    String midiCall(int i) throws MediaException {
        byte[] buf4 = new byte[4];
        switch (i) {
        case 0: return "" + midi.getChannelVolume(0);
        case 1: return "" + midi.getChannelVolume(16);
        case 2: return "" + midi.getChannelVolume(-1);
        case 3: midi.setProgram(0, -1, 10); return "ok";
        case 4: midi.setProgram(1, 16383, 127); return "ok";
        case 5: midi.setProgram(2, 130, 5); return "ok";
        case 6: midi.setProgram(16, 0, 0); return "ok";
        case 7: midi.setProgram(0, 16384, 0); return "ok";
        case 8: midi.setProgram(0, -2, 0); return "ok";
        case 9: midi.setProgram(0, 0, 128); return "ok";
        case 10: midi.setChannelVolume(2, 127); return "ok";
        case 11: midi.setChannelVolume(0, 128); return "ok";
        case 12: midi.setChannelVolume(-1, 0); return "ok";
        case 13: midi.shortMidiEvent(0x80, 0, 0); return "ok";
        case 14: midi.shortMidiEvent(0xEF, 127, 127); return "ok";
        case 15: midi.shortMidiEvent(0xF0, 0, 0); return "ok";
        case 16: midi.shortMidiEvent(0xF7, 0, 0); return "ok";
        case 17: midi.shortMidiEvent(0xF8, 0, 0); return "ok";
        case 18: midi.shortMidiEvent(0xFE, 0, 0); return "ok";
        case 19: midi.shortMidiEvent(0x7F, 0, 0); return "ok";
        case 20: midi.shortMidiEvent(0x100, 0, 0); return "ok";
        case 21: midi.shortMidiEvent(0x90, 128, 0); return "ok";
        case 22: midi.shortMidiEvent(0x90, 0, -1); return "ok";
        case 23: return "" + midi.longMidiEvent(null, 0, 1);
        case 24: return "" + midi.longMidiEvent(buf4, -1, 1);
        case 25: return "" + midi.longMidiEvent(buf4, 0, -1);
        case 26: return "" + midi.longMidiEvent(buf4, 2, 3);
        case 27: return "" + midi.longMidiEvent(buf4, 0x7FFFFFFF, 2);
        case 28: return "" + midi.longMidiEvent(buf4, 0, 0);
        case 29: return "" + midi.longMidiEvent(buf4, 1, 3);
        case 30: return "" + midi.isBankQuerySupported();
        case 31: midi.getProgram(0); return "ok";
        case 32: midi.getBankList(true); return "ok";
        case 33: midi.getProgramList(0); return "ok";
        case 34: midi.getProgramName(0, 0); return "ok";
        default: midi.getKeyName(0, 0, 60); return "ok";
        }
    }

    void midiTable(String title, int[] calls) {
        System.out.println("  " + title + ":");
        for (int k = 0; k < calls.length; k++) {
            int i = calls[k];
            String result;
            try {
                result = midiCall(i);
            } catch (Exception e) {
                result = failure(e);
            }
            System.out.println("    " + MIDI_CALLS[i] + ": " + result + "; sent " + recorder.take());
        }
    }

    void midiCases() throws Exception {
        System.out.println("MIDI:");
        Player p = Manager.createPlayer("device://midi");
        CoreBasicPlayer player = (CoreBasicPlayer) p;
        recorder = new RecordingMidiEngine();
        recorder.contentType = player.engine.contentType;
        recorder.setListener(player);
        player.engine = recorder;
        p.realize();
        midi = (MIDIControl) p.getControl("MIDIControl");
        midiTable("realized", new int[] {0, 3, 10, 13, 28});
        p.prefetch();
        int[] all = new int[MIDI_CALLS.length];
        for (int i = 0; i < all.length; i++) {
            all[i] = i;
        }
        midiTable("prefetched", all);
        p.close();
        midiFileControls();
    }

    // A MIDI file of one empty track: its player offers pitch, tempo and rate.
    static final byte[] EMPTY_MIDI = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, (byte) 0xFF, 0x2F, 0,
    };

    void midiFileControls() throws Exception {
        Player p = Manager.createPlayer(new ByteArrayInputStream(EMPTY_MIDI), "audio/midi");
        p.realize();
        System.out.println("  MIDI file: " + list(p.getControls()));
        MIDIControl events = (MIDIControl) p.getControl("MIDIControl");
        PitchControl pitch = (PitchControl) p.getControl("PitchControl");
        TempoControl tempo = (TempoControl) p.getControl("TempoControl");
        RateControl rate = (RateControl) p.getControl("RateControl");
        System.out.println("  MIDI, pitch, tempo and rate are separate objects: "
                + ((Object) events != pitch && (Object) pitch != tempo && tempo != rate && (Object) events != rate));
        MidiPlayerEngine engine = (MidiPlayerEngine) ((CoreBasicPlayer) p).engine;
        System.out.println("  pitch limits are the engine's: "
                + (pitch.getMaxPitch() == engine.maxPitch && pitch.getMinPitch() == engine.minPitch));
        System.out.println("  rate above the maximum gives the maximum: "
                + (rate.setRate(Integer.MAX_VALUE) == rate.getMaxRate()) + ", below the minimum the minimum: "
                + (rate.setRate(Integer.MIN_VALUE) == rate.getMinRate()));
        p.close();
    }

    static final byte[] SEQUENCE = {ToneControl.VERSION, 1, ToneControl.TEMPO, 30, 60, 8, 64, 8};

    void toneCall(String title, ToneControl tone, byte[] sequence, Player p) {
        String result = "ok";
        try {
            tone.setSequence(sequence);
        } catch (RuntimeException e) {
            result = failure(e);
        }
        System.out.println("  " + title + ": " + result + " (state " + p.getState() + ")");
    }

    void toneCases() throws Exception {
        System.out.println("tone:");
        Player p = Manager.createPlayer("device://tone");
        p.addPlayerListener(this);
        p.realize();
        ToneControl tone = (ToneControl) p.getControl("ToneControl");
        toneCall("setSequence(null)", tone, null, p);
        toneCall("setSequence(no version)", tone, new byte[] {60, 8}, p);
        toneCall("setSequence(realized)", tone, SEQUENCE, p);
        System.out.println("  duration " + p.getDuration());
        p.prefetch();
        toneCall("setSequence(prefetched)", tone, SEQUENCE, p);
        p.start();
        toneCall("setSequence(started)", tone, SEQUENCE, p);
        p.close();
    }
}
