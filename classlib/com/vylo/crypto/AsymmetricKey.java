package com.vylo.crypto;

// A public or private key of an asymmetric cipher, as certificates hand
// them out and the handshake keeps them.
public interface AsymmetricKey extends Key {
}
