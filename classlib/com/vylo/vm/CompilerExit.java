package com.vylo.vm;

// Ends a compile run early with a code: 0 nothing was defined (no class in
// the JAR, or the listener cancelled), 2 the saved code image is missing,
// 3 it belongs to another build or image version.
public class CompilerExit extends Throwable {
    public final int code;

    public CompilerExit(int code) {
        super("compiler exit " + code);
        this.code = code;
    }
}
