package com.vylo.media;

// Stand-in for the media layer's dispatch of channel events; it reports
// each event on the console until the media layer lands.
public final class MediaSupport {
    private MediaSupport() {
    }

    public static void dispatchNativeEvent(int channel, int subChannel, int value) {
        System.out.println("MediaSupport.dispatchNativeEvent " + channel + " " + subChannel + " " + value);
    }
}
