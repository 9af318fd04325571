package com.vylo.media;

// Base of the format parsers and the player engines: the content type the
// media support factory gave the object.
public class MediaHandler {
    public String contentType;

    public MediaHandler() {
        contentType = null;
    }
}
