package com.vylo.media;

import java.io.IOException;
import javax.microedition.media.Player;
import javax.microedition.media.control.ToneControl;

// Gives a tone player a new sequence: checked by the parser, then made the
// engine's source, so the next prefetch plays it.
public class ToneControlImpl implements ToneControl {
    final CoreBasicPlayer player;

    ToneControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public void setSequence(byte[] sequence) {
        if (sequence == null) {
            throw new IllegalArgumentException("null sequence");
        }
        synchronized (player) {
            if (player.state == Player.PREFETCHED) {
                throw new IllegalStateException("PREFETCHED");
            }
            if (player.state == Player.STARTED) {
                throw new IllegalStateException("STARTED");
            }
            ToneSequenceParser parser = (ToneSequenceParser) MediaSupport.createParser(ToneSequenceParser.CONTENT_TYPE);
            parser.setData(sequence, ToneSequenceParser.CONTENT_TYPE);
            try {
                parser.parse();
                player.engine.setSource(parser);
                if (player.state == Player.REALIZED) {
                    player.realizeEngine();
                }
            } catch (IOException e) {
                throw new IllegalArgumentException(e.getMessage());
            } catch (NativeMediaException e) {
                throw new IllegalArgumentException(e.getMessage());
            }
        }
    }
}
