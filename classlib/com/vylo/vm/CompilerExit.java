package com.vylo.vm;

// Ends a compile run early with a code: 0 nothing was defined (no class in
// the JAR, or the listener cancelled), 2 the saved code image is missing,
// 3 it cannot be used: another build or image version, damage, a seal not
// this runtime's, or other classes than the suite's (the message says which),
// 4 a class member of the JAR cannot be read (the message names it and why).
public class CompilerExit extends Throwable {
    public static final int UNREADABLE_CLASS = 4;

    public final int code;

    public CompilerExit(int code) {
        super("compiler exit " + code);
        this.code = code;
    }

    public CompilerExit(int code, String reason) {
        super(reason);
        this.code = code;
    }
}
