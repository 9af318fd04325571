import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;

// The push API's edge cases, one line each: the call and its outcome (the
// value, or the exception's class). Last, an alarm 3 s ahead for Echo; the
// MIDlet then stays until the alarm's launch ends it.
public class PushCases extends MIDlet {
    private static final String ECHO = "PushEcho";

    protected void startApp() {
        new Thread() {
            public void run() {
                table();
                alarm();
            }
        }.start();
    }

    void table() {
        StringBuffer longFilter = new StringBuffer();
        for (int i = 0; i < 600; i++) {
            longFilter.append('1');
        }
        // {connection, filter}: each registered for Echo.
        String[][] registrations = {
            {"socket://:5501", "192.168.*"},
            {"socket://:5502", "192.abc"},
            {"sms://:5503", "+1555*"},
            {"sms://:5504", "+1-555"},
            {"sms://:5505", "12+3"},
            {"cbs://:5", "*"},
            {"socket://:5501", "*"},
            {"socket://:5432", "*"},
            {"socket://:5000,*,x.Y,s1_,0001", "*"},
            {"sms://:5506\nPsms://:5507", "*"},
            {"sms://:5508", "*\nPsms://:5509,*,PushEcho,s0_,0001"},
            {"cbs://:5510", "*\nPsms://:5511,*,PushEcho,s0_,0001"},
            {"socket://:0", "*"},
            {"socket://:65536", "*"},
            {"socket://:99999999999", "*"},
            {"socket://:5000x", "*"},
            {"socket://:", "*"},
            {"SOCKET://:5512", "*"},
            {"http://:5513", "*"},
            {"socket://:5514", longFilter.toString()},
            {"sms://:0", "*"},
            {"sms://:65535", "*"},
            {"sms://:65536", "*"},
            {"socket://:65535", "*"},
            {null, "*"},
            {"socket://:5515", null},
            {"socket://:5516", ""},
        };
        for (int i = 0; i < registrations.length; i++) {
            String[] r = registrations[i];
            String outcome;
            try {
                PushRegistry.registerConnection(r[0], ECHO, r[1]);
                outcome = "ok";
            } catch (Throwable t) {
                outcome = name(t);
            }
            System.out.println("register " + shown(r[0]) + " " + shown(r[1]) + ": " + outcome);
        }
        try {
            PushRegistry.registerConnection("socket://:5517", "PushNobody", "*");
            System.out.println("register for PushNobody: ok");
        } catch (Throwable t) {
            System.out.println("register for PushNobody: " + name(t));
        }
        try {
            PushRegistry.registerConnection("socket://:5518", null, "*");
            System.out.println("register for null: ok");
        } catch (Throwable t) {
            System.out.println("register for null: " + name(t));
        }
        String[] unregister = {"sms://:5599", "socket://:5501", "socket://:5501", "sms://:0", "sms://:7777", null};
        for (int i = 0; i < unregister.length; i++) {
            String outcome;
            try {
                outcome = String.valueOf(PushRegistry.unregisterConnection(unregister[i]));
            } catch (Throwable t) {
                outcome = name(t);
            }
            System.out.println("unregister " + shown(unregister[i]) + ": " + outcome);
        }
        String[] lookups = {"sms://:5432", "socket://:5433", "sms://:5503", "sms://:5599", "sms://:7777", null};
        for (int i = 0; i < lookups.length; i++) {
            System.out.println("lookup " + shown(lookups[i]) + ": " + PushRegistry.getMIDlet(lookups[i]) + " "
                    + shown(PushRegistry.getFilter(lookups[i])));
        }
        System.out.println("list: " + sorted(PushRegistry.listConnections(false)));
        System.out.println("list available: " + sorted(PushRegistry.listConnections(true)));
        try {
            long at = System.currentTimeMillis() + 3600000L;
            long first = PushRegistry.registerAlarm(ECHO, at);
            long second = PushRegistry.registerAlarm(ECHO, at + 1000);
            long removed = PushRegistry.registerAlarm(ECHO, 0);
            long none = PushRegistry.registerAlarm(ECHO, 0);
            System.out.println("alarm: first " + first + ", again the first " + (second == at) + ", removed "
                    + (removed == at + 1000) + ", then " + none);
        } catch (Throwable t) {
            System.out.println("alarm: " + name(t));
        }
        try {
            PushRegistry.registerAlarm("java.lang.String", System.currentTimeMillis() + 60000);
            System.out.println("alarm for java.lang.String: ok");
        } catch (Throwable t) {
            System.out.println("alarm for java.lang.String: " + name(t));
        }
    }

    void alarm() {
        try {
            PushRegistry.registerAlarm(ECHO, System.currentTimeMillis() + 3000);
            System.out.println("alarm in 3 s: set");
            Thread.sleep(60000);
            System.out.println("alarm in 3 s: no launch within 60 s");
        } catch (Throwable t) {
            System.out.println("alarm in 3 s: " + name(t));
        }
        notifyDestroyed();
    }

    private static String name(Throwable t) {
        String n = t.getClass().getName();
        return n.substring(n.lastIndexOf('.') + 1);
    }

    // Quoted, with a line feed as \n; null as null.
    private static String shown(String s) {
        if (s == null) {
            return "null";
        }
        if (s.length() > 40) {
            return "(" + s.length() + " characters)";
        }
        StringBuffer b = new StringBuffer("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\n') {
                b.append("\\n");
            } else {
                b.append(c);
            }
        }
        return b.append('"').toString();
    }

    private static String sorted(String[] list) {
        for (int i = 1; i < list.length; i++) {
            for (int j = i; j > 0 && list[j - 1].compareTo(list[j]) > 0; j--) {
                String s = list[j];
                list[j] = list[j - 1];
                list[j - 1] = s;
            }
        }
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < list.length; i++) {
            b.append(i == 0 ? "" : " ").append(list[i]);
        }
        return b.toString();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
