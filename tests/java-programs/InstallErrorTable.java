import com.vylo.ams.InstallErrors;
import com.vylo.ams.InstallException;

// Every reason from 0 to 102: the console's English message, the localized
// message (its language module names each text's id and arguments, so the
// text id and the hint line show) and the status report of the failure.
public class InstallErrorTable implements Runnable {
    public void run() {
        try {
            InstallException plain = new InstallException(5);
            InstallException one = new InstallException(6, "d");
            InstallException two = new InstallException(7, "d", "e");
            System.out.println(plain.getMessage() + " " + plain.detail + " " + plain.detail2 + ", " + one.getMessage()
                    + " " + one.detail + " " + one.detail2 + ", " + two.getMessage() + " " + two.detail + " "
                    + two.detail2 + ", an IOException: " + (plain instanceof java.io.IOException));
            for (int r = 0; r <= 102; r++) {
                InstallException e = new InstallException(r, "D3", "D4");
                System.out.println(r + ": " + InstallErrors.message(e) + " | "
                        + oneLine(InstallErrors.localizedMessage(e, "S1", "S2", true)) + " | status "
                        + InstallErrors.statusFor(e));
            }
            InstallException noDetail = new InstallException(100);
            System.out.println("100 without detail: " + oneLine(InstallErrors.localizedMessage(noDetail, "S1", null, false)));
            InstallException mediaType = new InstallException(37, "text/html");
            System.out.println("37: " + InstallErrors.message(mediaType));
            System.out.println("-7: " + InstallErrors.message(new InstallException(-7)) + " | "
                    + oneLine(InstallErrors.localizedMessage(new InstallException(-7), "S1", "S2", false)));
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static String oneLine(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\n') {
                out.append(" / ");
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }
}
