import com.vylo.lang.ImeiPropertyProvider;
import com.vylo.vm.VM;

// System.getProperty asks the device-identity provider last, and only once
// one is installed; the provider answers the "imei" keys alone.
public class ImeiProperty implements Runnable {
    private static final String[] KEYS = {
        "imei", "IMEI", "x.imei", "a.b.IMEI", "imei2", ".imei", "ximei", "host.imei", "microedition.configuration"
    };

    // A device that reports an identity.
    static class KnownDevice extends ImeiPropertyProvider {
        protected String deviceIdentity() {
            return "356938035643809";
        }
    }

    private static void show(String title) {
        StringBuffer line = new StringBuffer(title).append(':');
        for (int i = 0; i < KEYS.length; i++) {
            String value = System.getProperty(KEYS[i]);
            if (value != null) {
                line.append(' ').append(KEYS[i]).append('=').append(value);
            }
        }
        System.out.println(line.toString());
    }

    public void run() {
        show("no provider");
        System.out.println("first set returns " + VM.setPropertyProvider(null));
        ImeiPropertyProvider.install();
        show("installed");
        ImeiPropertyProvider known = new KnownDevice();
        ImeiPropertyProvider previous = VM.setPropertyProvider(known);
        System.out.println("replaced " + previous.getClass().getName());
        show("known device");
        try {
            known.getProperty(null);
            System.out.println("null key accepted");
        } catch (NullPointerException e) {
            System.out.println("null key: NullPointerException");
        }
        System.out.println("removed the known device: " + (VM.setPropertyProvider(null) == known));
        show("removed");
    }
}
