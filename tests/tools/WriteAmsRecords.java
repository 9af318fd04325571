import java.io.DataOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;

// Writes, with the host JVM's DataOutputStream, the application manager's
// records the Java test programs build with the same values: a restart
// record of a fully set command state, a suite.utf and a notify.data. Each
// program compares its own bytes with these. Usage: WriteAmsRecords DIR...
public class WriteAmsRecords {
    public static void main(String[] args) throws IOException {
        for (String dir : args) {
            new File(dir).mkdirs();
            restartRecord(new File(dir, "restart.bin"));
            suiteAttributes(new File(dir, "suite.utf"));
            statusReports(new File(dir, "notify.data"));
        }
    }

    static void optional(DataOutputStream out, String s) throws IOException {
        out.writeBoolean(s != null);
        if (s != null) {
            out.writeUTF(s);
        }
    }

    static void restartRecord(File file) throws IOException {
        try (DataOutputStream out = new DataOutputStream(new FileOutputStream(file))) {
            out.writeInt(0);
            out.writeInt(3);                                  // status
            out.writeInt(12);                                 // nextCommand
            out.writeBoolean(true);                           // force
            optional(out, "http://example.com/app.jad");      // url
            optional(out, "http://example.com/orig.jad");     // originalJadUrl
            optional(out, "s7_");                             // storageName
            out.writeBoolean(true);                           // runOnce
            out.writeBoolean(true);                           // reinstall
            optional(out, "/d/app.jad");                      // descriptorPath
            optional(out, "Sp\u00e4\u00dfe \u20ac");          // midletName
            out.writeInt(2);                                  // midletNumber
            optional(out, "demo.Main");                       // midletClassName
            out.writeBoolean(true);                           // select
            out.writeBoolean(false);                          // viewPreinstalled
            out.writeBoolean(true);                           // splashToggle
            out.writeBoolean(true);                           // manage
            optional(out, "file:///c/app.jar");               // jarPath
            optional(out, "Games");                           // folder's name
            out.writeInt(4);                                  // managerIndex
            optional(out, "manufacturer");                    // domain
            optional(out, "http://tck.example/next");         // tckUrl
            out.writeBoolean(true);                           // nextSessionPushGrant
            optional(out, "kept\u0000text");                  // reservedText
            out.writeBoolean(true);                           // allowSpawn
            out.writeInt(-2);                                 // reservedNumber
            optional(out, "Hello");                           // message
            out.writeBoolean(true);                           // memExec
        }
    }

    static void suiteAttributes(File file) throws IOException {
        String[] pairs = {
            "MIDlet-Name", "Sp\u00e4\u00dfe",
            "MIDlet-Version", "1.0.2",
            "MIDlet-Vendor", "Vylo\u0000Test",
            "MIDlet-1", "Game, /icon.png, demo.Main",
            "Empty", "",
            "MIDlet-Name", "second \u20ac",
        };
        try (DataOutputStream out = new DataOutputStream(new FileOutputStream(file))) {
            for (String s : pairs) {
                out.writeUTF(s);
            }
        }
    }

    static void statusReports(File file) throws IOException {
        try (DataOutputStream out = new DataOutputStream(new FileOutputStream(file))) {
            out.writeInt(9);
            out.writeBoolean(true);
            out.writeUTF("");
            out.writeUTF("900 Success");
            out.writeUTF("http://a.example/ok");
            out.writeInt(1);
            out.writeBoolean(false);
            out.writeUTF("902 User Cancelled");
            out.writeUTF("http://b.example/\u00fcn\u00ef");
            out.writeInt(0);
            out.writeBoolean(true);
            out.writeUTF("s3_");
            out.writeUTF("912 Deletion Notification");
            out.writeUTF("http://c.example/x");
        }
    }
}
