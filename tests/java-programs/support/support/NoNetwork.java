package support;

import java.io.IOException;

import javax.microedition.io.HttpConnection;

import com.vylo.ams.AmsUtil;
import com.vylo.ams.HttpOpener;

// The manager's HTTP connections (an install's status report) refused at
// once, as on a device without a network: a program's installs report to
// nowhere, the same on every machine, with no wait for a name server.
public final class NoNetwork implements HttpOpener {
    private NoNetwork() {
    }

    public static void use() {
        AmsUtil.setHttpOpener(new NoNetwork());
    }

    public HttpConnection open(String url, int mode) throws IOException {
        throw new IOException("no network");
    }
}
