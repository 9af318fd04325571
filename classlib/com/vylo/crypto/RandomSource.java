package com.vylo.crypto;

// What every generator of random bytes derives from.
public abstract class RandomSource {
}
