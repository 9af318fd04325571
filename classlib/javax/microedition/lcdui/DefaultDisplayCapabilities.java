package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayCapabilities;
import com.vylo.midp.lcdui.ScreenInfo;

// The screen's properties straight from the screen information.
final class DefaultDisplayCapabilities implements DisplayCapabilities {
    public int capabilityValue0(Object asker) {
        return ScreenInfo.screenWidth;
    }

    public int capabilityValue1(Object asker) {
        return ScreenInfo.screenHeight;
    }

    public boolean isColor(Object asker) {
        return ScreenInfo.isColor;
    }

    public int numColors(Object asker) {
        return 1 << (ScreenInfo.colorDepth & 31);
    }

    public int numAlphaLevels(Object asker) {
        return ScreenInfo.alphaLevels;
    }

    public boolean hasPointerEvents(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean hasPointerMotionEvents(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean hasRepeatEvents(Object asker) {
        return ScreenInfo.hasRepeatEvents;
    }

    public boolean isDoubleBuffered(Object asker) {
        return ScreenInfo.isDoubleBuffered;
    }

    public boolean capabilityFlag9(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean capabilityFlag10(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean capabilityFlag11(Object asker) {
        return ScreenInfo.hasRepeatEvents;
    }
}
