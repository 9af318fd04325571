package com.vylo.crypto;

// The random bytes of the SSL handshake and of RSA padding. One generator
// for the whole run: state = MD5(state, clock, fresh bytes from the
// operating system); each output block is MD5(state), handed out from its
// last byte to its first, and followed by a re-seed. Without the operating
// system's bytes the state could be guessed from the time alone, so a source
// that fails stops the generator with a CryptoFailure.
public final class PseudoRandom extends RandomSource {
    public static final int DIGEST_GENERATOR = 2;
    private static final int FIRST_SEED_BYTES = 32;
    private static final int RESEED_BYTES = 16;
    // Tests: holds every clock reading of the generator at this value.
    private static final String STILL_CLOCK_PROPERTY = "com.vylo.crypto.PseudoRandom.stillClock";
    // 32 hex digits in place of the built-in state the first seed is mixed into.
    private static final String INITIAL_STATE_PROPERTY = "com.vylo.crypto.PseudoRandom.initialState";

    private static final Object SETUP_LOCK = new Object();
    private static Digest generator;
    private static final byte[] state = {(byte) 0x5e, (byte) 0x27, (byte) 0x91, (byte) 0xc4, (byte) 0x0b,
        (byte) 0x6d, (byte) 0xf3, (byte) 0x18, (byte) 0xa2, (byte) 0x4f, (byte) 0x7c, (byte) 0xe9,
        (byte) 0x35, (byte) 0xb0, (byte) 0x86, (byte) 0x1d};
    private static byte[] block;
    private static int left;
    private static boolean stillClock;
    private static long stillClockValue;

    public static PseudoRandom getInstance(int algorithm) throws CryptoFailure {
        if (algorithm != 1 && algorithm != DIGEST_GENERATOR) {
            throw new CryptoFailure(CryptoFailure.NO_SUCH_ALGORITHM);
        }
        return new PseudoRandom();
    }

    private PseudoRandom() throws CryptoFailure {
        synchronized (SETUP_LOCK) {
            if (generator != null) {
                return;
            }
            String still = System.getProperty(STILL_CLOCK_PROPERTY);
            if (still != null) {
                try {
                    stillClockValue = Long.parseLong(still);
                    stillClock = true;
                } catch (NumberFormatException e) {
                    stillClock = false;
                }
            }
            String initial = System.getProperty(INITIAL_STATE_PROPERTY);
            if (initial != null) {
                setState(initial);
            }
            Digest md5 = Digest.getInstance(Digest.MD5);
            block = new byte[16];
            reseed(md5, FIRST_SEED_BYTES);
            // Published last: a generator is there only once it is seeded.
            generator = md5;
        }
    }

    private static void setState(String hex) throws CryptoFailure {
        if (hex.length() != 2 * state.length) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        byte[] value = new byte[state.length];
        for (int i = 0; i < value.length; i++) {
            int high = Character.digit(hex.charAt(2 * i), 16);
            int low = Character.digit(hex.charAt(2 * i + 1), 16);
            if (high < 0 || low < 0) {
                throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
            }
            value[i] = (byte) (high << 4 | low);
        }
        System.arraycopy(value, 0, state, 0, value.length);
    }

    public void nextBytes(byte[] target, int offset, int length) throws CryptoFailure {
        if (length < 0 || offset < 0 || offset > target.length - length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        Digest md5 = generator;
        synchronized (md5) {
            for (int i = 0; i < length; i++) {
                if (left == 0) {
                    md5.digest(state, 0, state.length, block, 0);
                    // The block goes out only after a successful re-seed.
                    reseed(md5, RESEED_BYTES);
                    left = 16;
                }
                left--;
                target[offset + i] = block[left];
            }
        }
    }

    // state = MD5(state || clock, least significant byte first || fresh bytes).
    private static void reseed(Digest md5, int freshBytes) throws CryptoFailure {
        byte[] input = new byte[8 + freshBytes];
        long now = stillClock ? stillClockValue : System.currentTimeMillis();
        for (int i = 0; i < 8; i++) {
            input[i] = (byte) now;
            now >>>= 8;
        }
        if (!nativeEntropy(input, 8, freshBytes)) {
            throw new CryptoFailure(CryptoFailure.INVALID_INITIALIZATION);
        }
        md5.update(state, 0, state.length);
        md5.digest(input, 0, input.length, state, 0);
        for (int i = 0; i < input.length; i++) {
            input[i] = 0;
        }
    }

    private static native boolean nativeEntropy(byte[] target, int offset, int length);
}
