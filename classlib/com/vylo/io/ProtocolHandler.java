package com.vylo.io;

import java.io.IOException;
import javax.microedition.io.Connection;

// The handler of one connection scheme; one object per connection.
public interface ProtocolHandler {
    // rest: the name after the scheme's colon.
    Connection openPrim(String rest, int mode, boolean timeouts) throws IOException;
}
