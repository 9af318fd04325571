package com.vylo.media;

// The engine of MIDI content: the whole file goes to the native player at
// realize; pitch in milli-semitones, tempo in milli-beats per minute. No MIDI
// event reaches the native player.
public class MidiPlayerEngine extends RatePlayerEngine {
    public static final int CODE = 2;
    static final int QUERY_MAX_PITCH = 200;
    static final int QUERY_MIN_PITCH = 201;

    int pitch;
    int maxPitch;
    int minPitch;
    int tempo;

    public MidiPlayerEngine() {
        super(CODE);
        maxPitch = bridge.query(QUERY_MAX_PITCH);
        minPitch = bridge.query(QUERY_MIN_PITCH);
        pitch = 0;
        tempo = 120000;
    }

    protected void nativePrefetch() throws NativeMediaException {
        super.nativePrefetch();
        pitch = command(100, pitch, 0, 0, true);
        tempo = command(104, tempo, 0, 0, true);
    }

    protected int nativeGetDuration() throws NativeMediaException {
        return source == null ? 0 : super.nativeGetDuration();
    }

    public int setPitch(int p) throws NativeMediaException {
        pitch = clamp(p, minPitch, maxPitch);
        if (state >= 3) {
            pitch = command(100, pitch, 0, 0, false);
        }
        return pitch;
    }

    public int getPitch() throws NativeMediaException {
        if (state >= 3) {
            pitch = command(101, 0, 0, 0, false);
        }
        return pitch;
    }

    // Without a native player the value is kept for the prefetch.
    public int setTempo(int t) throws NativeMediaException {
        int result = command(104, t, 0, 0, false);
        tempo = result == NativePlayerBridge.NO_PLAYER ? t : result;
        return tempo;
    }

    public int getTempo() throws NativeMediaException {
        if (state >= REALIZED) {
            tempo = command(105, 0, 0, 0, false);
        }
        return tempo;
    }

    public int getChannelVolume(int channel) {
        try {
            return command(106, channel, 0, 0, true);
        } catch (NativeMediaException e) {
            return 0;
        }
    }

    public void shortMidiEvent(int type, int data1, int data2) {
        bridge.shortMidiEvent(type, data1, data2);
    }

    public int longMidiEvent(byte[] bytes, int offset, int length) {
        return bridge.longMidiEvent(bytes, offset, length);
    }

    public int[] getProgram(int channel) throws NativeMediaException {
        throw notSupported();
    }

    public int[] getBankList(boolean custom) throws NativeMediaException {
        throw notSupported();
    }

    public int[] getProgramList(int bank) throws NativeMediaException {
        throw notSupported();
    }

    public String getProgramName(int bank, int program) throws NativeMediaException {
        throw notSupported();
    }

    public String getKeyName(int bank, int program, int key) throws NativeMediaException {
        throw notSupported();
    }

    private static NativeMediaException notSupported() {
        return new NativeMediaException("not supported");
    }
}
