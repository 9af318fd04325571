package com.vylo.midp.lcdui;

// The screen's properties as Display, Canvas and the items ask for them;
// the argument is the asker, which the answers do not depend on.
public interface DisplayCapabilities {
    int capabilityValue0(Object asker);  // width of a game canvas buffer

    int capabilityValue1(Object asker);  // its height

    boolean isColor(Object asker);

    int numColors(Object asker);

    int numAlphaLevels(Object asker);

    boolean hasPointerEvents(Object asker);

    boolean hasPointerMotionEvents(Object asker);

    boolean hasRepeatEvents(Object asker);

    boolean isDoubleBuffered(Object asker);

    boolean capabilityFlag9(Object asker);

    boolean capabilityFlag10(Object asker);

    boolean capabilityFlag11(Object asker);
}
