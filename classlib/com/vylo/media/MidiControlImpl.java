package com.vylo.media;

import javax.microedition.media.MediaException;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.media.control.PitchControl;
import javax.microedition.media.control.TempoControl;

// MIDI events, pitch and tempo of a MIDI player. The events need the native
// player, so a player below PREFETCHED refuses them.
public class MidiControlImpl extends RateControlImpl implements MIDIControl, PitchControl, TempoControl {
    private static final String RANGE_ERROR = "Midi player error: ";

    final MidiPlayerEngine midiEngine;

    MidiControlImpl(CoreBasicPlayer player) {
        super(player);
        this.midiEngine = (MidiPlayerEngine) player.engine;
    }

    private static void check(boolean inRange) {
        if (!inRange) {
            throw new IllegalArgumentException(RANGE_ERROR + null);
        }
    }

    private static boolean within(int value, int low, int high) {
        return value >= low && value <= high;
    }

    // ---- MIDIControl

    public boolean isBankQuerySupported() {
        return false;
    }

    public int[] getProgram(int channel) throws MediaException {
        throw new MediaException();
    }

    public int[] getBankList(boolean custom) throws MediaException {
        throw new MediaException();
    }

    public int[] getProgramList(int bank) throws MediaException {
        throw new MediaException();
    }

    public String getProgramName(int bank, int program) throws MediaException {
        throw new MediaException();
    }

    public String getKeyName(int bank, int program, int key) throws MediaException {
        throw new MediaException();
    }

    public int getChannelVolume(int channel) {
        player.checkPrefetched();
        check(within(channel, 0, 15));
        int volume = midiEngine.getChannelVolume(channel);
        // A native player that cannot tell answers below 0.
        return volume < 0 ? 0 : volume;
    }

    public void setProgram(int channel, int bank, int program) {
        player.checkPrefetched();
        check(within(channel, 0, 15) && within(bank, -1, 16383) && within(program, 0, 127));
        if (bank != -1) {
            shortMidiEvent(CONTROL_CHANGE | channel, 0, bank >> 7);
            shortMidiEvent(CONTROL_CHANGE | channel, 0x20, bank & 0x7F);
        }
        shortMidiEvent(0xC0 | channel, program, 0);
    }

    public void setChannelVolume(int channel, int volume) {
        player.checkPrefetched();
        check(within(channel, 0, 15) && within(volume, 0, 127));
        shortMidiEvent(CONTROL_CHANGE | channel, 7, volume);
    }

    // Channel messages, and the one-byte real-time messages; never system
    // exclusive or common ones (0xF0..0xF7).
    public void shortMidiEvent(int type, int data1, int data2) {
        player.checkPrefetched();
        check((within(type, 0x80, 0xEF) || within(type, 0xF8, 0xFF)) && within(data1, 0, 127) && within(data2, 0, 127));
        midiEngine.shortMidiEvent(type, data1, data2);
    }

    public int longMidiEvent(byte[] data, int offset, int length) {
        player.checkPrefetched();
        if (data == null || offset < 0 || length < 0 || offset > data.length || length > data.length - offset) {
            throw new IllegalArgumentException();
        }
        if (length == 0) {
            return 0;
        }
        return midiEngine.longMidiEvent(data, offset, length);
    }

    // ---- PitchControl, milli-semitones

    public int setPitch(int millisemitones) {
        try {
            return midiEngine.setPitch(millisemitones);
        } catch (NativeMediaException e) {
            return midiEngine.pitch;
        }
    }

    public int getPitch() {
        try {
            return midiEngine.getPitch();
        } catch (NativeMediaException e) {
            return midiEngine.pitch;
        }
    }

    public int getMaxPitch() {
        return midiEngine.maxPitch;
    }

    public int getMinPitch() {
        return midiEngine.minPitch;
    }

    // ---- TempoControl, milli-beats per minute

    public int setTempo(int millitempo) {
        try {
            return midiEngine.setTempo(millitempo);
        } catch (NativeMediaException e) {
            return midiEngine.tempo;
        }
    }

    public int getTempo() {
        try {
            return midiEngine.getTempo();
        } catch (NativeMediaException e) {
            return midiEngine.tempo;
        }
    }
}
