package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.HttpConnection;

// Opens the HTTP connections of the application manager in place of the
// connector: set by tests, and by a platform that brings its own.
public interface HttpOpener {
    HttpConnection open(String url, int mode) throws IOException;
}
