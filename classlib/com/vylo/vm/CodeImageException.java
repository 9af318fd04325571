package com.vylo.vm;

import java.io.IOException;

// A saved code image refused by its header: 1 the magic is wrong, 2 another
// build of the machine wrote it, 3 its expected word is not the caller's.
public class CodeImageException extends IOException {
    public static final int BAD_MAGIC = 1;
    public static final int OTHER_BUILD = 2;
    public static final int OTHER_EXPECTED = 3;

    public final int code;

    public CodeImageException(int code) {
        super(code == BAD_MAGIC ? "not a code image" : code == OTHER_BUILD ? "made by another build"
                : "another image version");
        this.code = code;
    }
}
