package com.vylo.media;

import java.io.IOException;

// The engine of tone sequences: the sequence is synthesized into PCM and
// played by an inner "audio/x-wav" engine, which does all native work.
public class TonePlayerEngine extends DelegatingPlayerEngine {
    public static final int CODE = 1;

    public TonePlayerEngine() {
        super(WavFileParser.CONTENT_TYPE);
    }

    // The sequence's PCM as headerless WAV: mono, 16 bits at the synthesizer's rate.
    public static WavFileParser createWavSource(ToneSequenceSynth sequence) throws IOException {
        if (sequence.duration == -1) {
            sequence.parse();
        }
        ToneSynthStream pcm = new ToneSynthStream(sequence);
        return new WavFileParser(1, ToneSequenceSynth.SAMPLE_RATE, 16, sequence.duration, pcm);
    }

    protected void nativeOpen() throws NativeMediaException {
        if (source == null) {
            return;
        }
        if (!(source instanceof ToneSequenceSynth)) {
            throw new NativeMediaException("media type mismatch");
        }
        try {
            inner.setSource(createWavSource((ToneSequenceSynth) source));
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
        inner.open();
    }

    public synchronized void setListener(EngineListener l) {
        super.setListener(l);
        inner.setListener(new InnerEngineAdapter(this));
    }

    public int command(int cmd, int a, int b, int c, boolean check) throws NativeMediaException {
        return inner.command(cmd, a, b, c, check);
    }

    protected void nativeRewind() throws NativeMediaException {
        inner.reset();
    }

    protected void nativePrefetch() throws NativeMediaException {
        inner.prefetch();
    }

    protected void nativeUnrealize() throws NativeMediaException {
        inner.unrealize();
    }

    protected boolean nativeDeallocate() throws NativeMediaException {
        inner.deallocate();
        return false;
    }

    protected void nativeClose() throws NativeMediaException {
        inner.close();
    }

    protected void nativeStart() throws NativeMediaException {
        inner.start();
    }

    protected void nativeResume() throws NativeMediaException {
        inner.start();
    }

    protected void nativePause() throws NativeMediaException {
        inner.pause();
    }

    protected void nativeStop() throws NativeMediaException {
        inner.stop();
    }

    // Unknown (-1, asked again later) until the inner engine has the PCM.
    protected int nativeGetDuration() throws NativeMediaException {
        if (source == null) {
            return 0;
        }
        return inner.getSource() == null ? -1 : inner.getDuration();
    }

    protected int nativeSetMediaTime(int ms) throws NativeMediaException {
        return inner.setMediaTime(ms);
    }

    protected int nativeGetMediaTime() throws NativeMediaException {
        return inner.getMediaTime();
    }

    protected int nativeSetVolume(int v) throws NativeMediaException {
        return inner.setVolume(v);
    }

    protected int nativeGetVolume() throws NativeMediaException {
        return inner.getVolume();
    }
}
