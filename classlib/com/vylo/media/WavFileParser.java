package com.vylo.media;

import java.io.IOException;

// RIFF/WAVE content ("audio/x-wav"): walks the chunks, takes the PCM format
// from "fmt ", serves the bytes of "data" and reports the texts of
// "LIST"/"INFO" chunks. Raw mode serves headerless PCM of a given format
// (the tone synthesizer's).
//
// Only what the PCM sink plays is accepted: integer PCM (tag 1, or an
// extensible format with the PCM sub-format), 1 or 2 channels of 8 or 16
// bits at 8000-48000 Hz, blocks of channels x bits / 8 bytes.
public class WavFileParser extends MediaParser implements MetadataParser {
    public static final String CONTENT_TYPE = "audio/x-wav";
    static final int TAG_PCM = 1;
    static final int TAG_EXTENSIBLE = 0xFFFE;
    // The GUID of the PCM sub-format after its leading 32-bit tag of 1.
    private static final byte[] PCM_GUID_TAIL = {
        0x00, 0x00, 0x10, 0x00, (byte) 0x80, 0x00, 0x00, (byte) 0xAA, 0x00, 0x38, (byte) 0x9B, 0x71};

    int metadataRemaining;
    MetadataListener metadataListener;
    int riffRemaining;
    boolean formatSeen;
    boolean dataSeen;
    int channels;
    int sampleRate;
    int byteRate;
    int blockAlign;
    int bitsPerSample;
    int dataLength;
    int dataStart;
    boolean raw;
    private int formatTag;
    private boolean pcmSubFormat;
    // The chunks after the data were walked once since the header.
    private boolean trailerWalked;
    private int dataPad;

    public WavFileParser() {
    }

    // Headerless PCM of one fixed format over a byte origin.
    public WavFileParser(int channels, int sampleRate, int bits, int durationMs, ByteSource source) {
        contentType = CONTENT_TYPE;
        raw = true;
        setByteSource(source, CONTENT_TYPE);
        this.channels = channels;
        this.sampleRate = sampleRate;
        bitsPerSample = bits;
        blockAlign = (bits + 7) / 8;
        byteRate = blockAlign * sampleRate;
        dataStart = 0;
        dataLength = (int) ((long) byteRate * durationMs / 1000);
        formatTag = TAG_PCM;
        formatSeen = true;
        dataSeen = true;
    }

    // ---- header

    public void parseHeader() throws IOException {
        seek(0);
        formatSeen = false;
        dataSeen = false;
        riffRemaining = 0;
        trailerWalked = false;
        if (!"RIFF".equals(fourCC())) {
            formatError("expected RIFF header");
        }
        riffRemaining = int32();
        if (riffRemaining < 0) {
            // An unsigned size past 2 GB: walk as far as an int reaches.
            riffRemaining = Integer.MAX_VALUE;
        }
        if (!"WAVE".equals(fourCC())) {
            formatError("expected WAVE header");
        }
        riffRemaining -= 4;
        walkChunks(false);
    }

    public void ensureParsed() throws IOException {
        if (!formatSeen || !dataSeen) {
            parseHeader();
            if (!formatSeen || !dataSeen) {
                formatError("no wav format and/or data in wav file");
            }
        }
        if (!raw) {
            checkFormat();
        }
    }

    private void checkFormat() {
        if (formatTag == TAG_EXTENSIBLE ? !pcmSubFormat : formatTag != TAG_PCM) {
            formatError(formatTag == TAG_EXTENSIBLE ? "unsupported extensible sub-format"
                    : "unsupported format tag 0x" + Integer.toHexString(formatTag));
        }
        if (channels < 1 || channels > 2) {
            formatError("unsupported channel count " + channels);
        }
        if (bitsPerSample != 8 && bitsPerSample != 16) {
            formatError("unsupported bits per sample " + bitsPerSample);
        }
        if (sampleRate < 8000 || sampleRate > 48000) {
            formatError("unsupported sample rate " + sampleRate);
        }
        if (blockAlign != channels * bitsPerSample / 8) {
            formatError("block align " + blockAlign + " does not match " + channels + " channels of "
                    + bitsPerSample + " bits");
        }
    }

    // The readers below turn an early end of the content into a format error.
    private String fourCC() throws IOException {
        if (!ensure(4)) {
            formatError("unexpected end of file");
        }
        return readFourCC();
    }

    private int int32() throws IOException {
        if (!ensure(4)) {
            formatError("unexpected end of file");
        }
        return readInt32(false);
    }

    private int int16() throws IOException {
        if (!ensure(2)) {
            formatError("unexpected end of file");
        }
        return readInt16(false);
    }

    private void skipChunk(int size, String id) throws IOException {
        if (!skip(size)) {
            formatError("expected " + size + " bytes in " + id + " chunk");
        }
    }

    void walkChunks(boolean stopAtInfo) throws IOException {
        while (riffRemaining >= 8) {
            if (!ensure(1)) {
                // The file ends between chunks: a RIFF size written too large.
                riffRemaining = 0;
                return;
            }
            String id = fourCC();
            int size = int32();
            riffRemaining -= 8;
            int declared = size;
            if ((size & 1) != 0 && size >= 0 && size < riffRemaining) {
                size++;
            }
            if (size < 0 || size > riffRemaining) {
                formatError("chunk extends past file end");
            }
            if (id.equals("LIST")) {
                if (size < 4) {
                    formatError("expected " + size + " bytes in LIST chunk");
                }
                String type = fourCC();
                if (type.equals("INFO")) {
                    metadataRemaining = size - 4;
                    if (stopAtInfo) {
                        riffRemaining -= size;
                        return;
                    }
                    while (metadataRemaining > 7) {
                        readInfoEntry();
                    }
                    skipChunk(metadataRemaining, "LIST");
                    metadataRemaining = 0;
                } else {
                    skipChunk(size - 4, "LIST");
                }
            } else if (id.equals("fmt ")) {
                if (formatSeen) {
                    formatError("only one format chunk allowed");
                }
                if (size < 16) {
                    formatError("malformed format chunk");
                }
                formatTag = int16();
                channels = int16();
                sampleRate = int32();
                byteRate = int32();
                blockAlign = int16();
                bitsPerSample = int16();
                int rest = size - 16;
                pcmSubFormat = false;
                if (formatTag == TAG_EXTENSIBLE && rest >= 24) {
                    pcmSubFormat = readPcmSubFormat();
                    rest -= 24;
                }
                skipChunk(rest, id);
                formatSeen = true;
            } else if (id.equals("data")) {
                if (!formatSeen) {
                    formatError("no format chunk before the data chunk");
                }
                if (dataSeen) {
                    formatError("only one data chunk allowed");
                }
                dataStart = position;
                // The pad byte of an odd chunk is not a sample.
                dataLength = declared;
                dataPad = size - declared;
                dataSeen = true;
                return;
            } else {
                skipChunk(size, id);
            }
            riffRemaining -= size;
        }
    }

    // The extension of an extensible "fmt ": size, valid bits, channel
    // mask, then the sub-format GUID.
    private boolean readPcmSubFormat() throws IOException {
        int16();
        int16();
        int32();
        boolean pcm = int32() == TAG_PCM;
        for (int i = 0; i < PCM_GUID_TAIL.length; i++) {
            int b = readByte();
            if (b < 0) {
                formatError("unexpected end of file");
            }
            pcm &= (byte) b == PCM_GUID_TAIL[i];
        }
        return pcm;
    }

    // One entry of the current "INFO" list to the listener (or the rest of
    // the list skipped when nobody listens); false when none is left.
    private boolean readInfoEntry() throws IOException {
        while (metadataRemaining > 7) {
            if (!ensure(4)) {
                formatError("truncated file in metadata");
            }
            if (buffer[bufferIndex] == 0) {
                skip(1);
                metadataRemaining--;
                continue;
            }
            if (metadataListener == null) {
                skipChunk(metadataRemaining, "LIST");
                metadataRemaining = 0;
                return false;
            }
            String id = readFourCC();
            int size = int32();
            metadataRemaining -= 8;
            if (size < 0 || size > metadataRemaining) {
                formatError("expected " + size + " characters of metadata");
            }
            byte[] text = readBytes(size);
            if (text == null) {
                formatError("expected " + size + " characters of metadata");
            }
            metadataRemaining -= size;
            if ((size & 1) != 0 && metadataRemaining >= 1) {
                if (!skip(1)) {
                    formatError("expected 1 characters of alignment after metadata");
                }
                metadataRemaining--;
            }
            metadataListener.addMetadataItem(infoItem(id, infoText(text)));
            return true;
        }
        return false;
    }

    // Writers end INFO texts with a zero byte (and pad with more): the text
    // stops at the first one.
    static String infoText(byte[] bytes) {
        int length = 0;
        while (length < bytes.length && bytes[length] != 0) {
            length++;
        }
        char[] chars = new char[length];
        for (int i = 0; i < length; i++) {
            chars[i] = (char) (bytes[i] & 0xff);
        }
        return new String(chars);
    }

    static MetadataItem infoItem(String id, String text) {
        int kind = id.equals("IART") ? MetadataItem.AUTHOR
                : id.equals("ICRD") ? MetadataItem.DATE
                : id.equals("ICOP") ? MetadataItem.COPYRIGHT
                : id.equals("INAM") ? MetadataItem.TITLE : MetadataItem.KEYED;
        return new MetadataItem(kind, id, text);
    }

    // Moves past the data to the chunks behind it; false when the content
    // ends inside the data.
    private boolean passData() throws IOException {
        long end = (long) dataStart + dataLength + dataPad;
        trailerWalked = true;
        riffRemaining -= dataLength + dataPad;
        if (end > Integer.MAX_VALUE || length >= 0 && end > length) {
            riffRemaining = 0;
            return false;
        }
        try {
            positionAt((int) end);
        } catch (IOException e) {
            if (!atEnd) {
                throw e;
            }
            riffRemaining = 0;
            return false;
        }
        return true;
    }

    // ---- metadata parser

    public void setMetadataListener(MetadataListener listener) {
        if (!raw) {
            metadataRemaining = 0;
            metadataListener = listener;
        }
    }

    public void reset() throws IOException {
        if (!raw) {
            formatSeen = false;
            ensureParsed();
        }
    }

    public boolean nextMetadata() throws IOException {
        if (raw) {
            return false;
        }
        if (readInfoEntry()) {
            return true;
        }
        if (dataSeen && position == dataStart && !trailerWalked && riffRemaining > 0) {
            if (passData()) {
                metadataRemaining = 0;
                walkChunks(true);
                return readInfoEntry();
            }
        }
        return false;
    }

    public void close() throws IOException {
        flush();
    }

    // ---- playback

    public int seekTime(int ms) throws IOException {
        ensureParsed();
        // Whole frames, so that a seek never splits a sample or a channel pair.
        long frames = (long) sampleRate * ms / 1000;
        seek((int) Math.min(dataStart + frames * blockAlign, Integer.MAX_VALUE));
        return ms;
    }

    public int duration() throws IOException {
        ensureParsed();
        return (int) ((long) (dataLength / blockAlign) * 1000 / sampleRate);
    }

    public int dataLength() throws IOException {
        ensureParsed();
        return dataLength;
    }

    public int read(byte[] into, int offset, int count) throws IOException {
        ensureParsed();
        long left = (long) dataStart + dataLength - position;
        int n = left <= 0 ? -1 : super.read(into, offset, (int) Math.min(count, left));
        if (n < 1 && riffRemaining > 0 && !raw) {
            if (!trailerWalked && passData()) {
                walkChunks(false);
            }
            riffRemaining = 0;
        }
        return n;
    }

    public int channels() {
        return channels;
    }

    public int sampleRate() {
        return sampleRate;
    }

    public int bitsPerSample() {
        return bitsPerSample;
    }

    public int dataStart() {
        return dataStart;
    }
}
