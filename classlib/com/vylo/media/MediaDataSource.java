package com.vylo.media;

import java.io.IOException;
import javax.microedition.media.protocol.DataSource;
import javax.microedition.media.protocol.SourceStream;

// The one stream of a JSR-135 data source, seen as a byte origin.
public final class MediaDataSource implements ByteSource {
    final SourceStream stream;

    public MediaDataSource(DataSource source) throws IOException {
        SourceStream[] streams = source.getStreams();
        stream = streams[0];
        if (streams.length > 1) {
            throw new IllegalArgumentException("multiple stream data source");
        }
        source.start();
    }

    public void reset() throws IOException {
        if (stream.tell() != 0) {
            if (stream.getSeekType() == SourceStream.NOT_SEEKABLE) {
                throw new IOException("Not seekable");
            }
            stream.seek(0);
        }
    }

    public int read(byte[] buffer, int offset, int length) throws IOException {
        return stream.read(buffer, offset, length);
    }

    public int blockSize() {
        return stream.getTransferSize();
    }

    public void seek(int position) throws IOException {
        switch (stream.getSeekType()) {
        case SourceStream.NOT_SEEKABLE:
            throw new IOException("Not seekable");
        case SourceStream.SEEKABLE_TO_START: {
            long at = stream.tell();
            if (position < at) {
                stream.seek(0);
                at = 0;
            }
            byte[] scratch = new byte[1024];
            while (at < position) {
                int n = stream.read(scratch, 0, (int) Math.min(scratch.length, position - at));
                if (n <= 0) {
                    throw new IOException("bad position");
                }
                at += n;
            }
            break;
        }
        default:
            stream.seek(position);
            break;
        }
    }
}
