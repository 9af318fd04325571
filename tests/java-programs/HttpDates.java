import com.vylo.net.HttpDateParser;

// HTTP date texts to milliseconds: the three HTTP forms, zones, the
// 12-hour clock, comments, and the texts that must fall back to a default.
public class HttpDates implements Runnable {
    static final String[] CASES = {
        "Sun, 06 Nov 1994 08:49:37 GMT",
        "Sunday, 06-Nov-94 08:49:37 GMT",
        "Sun Nov  6 08:49:37 1994",
        "Sunday, 06-Nov-05 08:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:37 PST",
        "Sun, 06 Nov 1994 08:49:37 GMT+0200",
        "Sun, 06 Nov 1994 08:49:37 -0430",
        "Sun, 06 Nov 1994 08:49:37 GMT (a comment (nested))",
        "Sun, 06 Nov 1582 08:49:37 GMT",
        "Sun, 06 Nov 1583 08:49:37 GMT",
        "Sun, 06 Nov 1994 12:30 AM",
        "Sun, 06 Nov 1994 12:30 PM",
        "Sun, 06 Nov 1994 13:30 PM",
        "Ma 29 2000 23:59:59",
        "1/13/2000",
        "13/1/2000",
        "0/1/2000",
        "Thu, 01 Jan 1970 00:00:00 -0800",
        "Sun, 06 Nov 1994 08:49:37 X",
        "06 Nov 1994 1234567890",
        "",
        null,
    };

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            String result;
            try {
                result = String.valueOf(HttpDateParser.parse(CASES[i]));
            } catch (IllegalArgumentException e) {
                result = "IllegalArgumentException " + e.getMessage();
            }
            System.out.println("[" + CASES[i] + "] " + result);
        }
    }
}
