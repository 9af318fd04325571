package com.vylo.crypto;

// Every key object: its size in bits and its type.
public interface Key {
    int RSA_PUBLIC = 1;
    int RSA_PRIVATE = 2;
    int SECRET = 3;

    int getSize();

    int getType();
}
