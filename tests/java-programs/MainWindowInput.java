import com.vylo.vm.EventQueue;
import com.vylo.vm.SystemEventHandler;
import com.vylo.vm.SystemEventQueue;

// Input played by the headless front end (MainWindowInput.script) reaches
// the program through the main window and the system event queue, whose
// handler forwards it to a queue of the program's own. Ends at the first
// pen release.
public class MainWindowInput implements Runnable {
    public void run() {
        EventQueue mine = new EventQueue();
        SystemEventHandler handler = SystemEventQueue.ownerQueue(this);
        SystemEventQueue.startOwner(this);
        SystemEventQueue.setForward(handler, mine);
        for (;;) {
            int code = mine.poll();
            if (code == -1) {
                mine.waitForEvent(0);
                continue;
            }
            System.out.println(describe(code));
            if ((code & 15) == 2) {
                break;
            }
        }
        SystemEventQueue.stopOwner(this);
        System.out.println("done");
    }

    private static String describe(int code) {
        switch (code & 15) {
        case 0:
            return "pointer " + (code >>> 19) + "," + ((code >> 6) & 0xfff);
        case 1:
            return "pen down " + (code >>> 19) + "," + ((code >> 6) & 0xfff);
        case 2:
            return "pen up " + (code >>> 19) + "," + ((code >> 6) & 0xfff);
        case 3:
            return "key down " + (code >> 4);
        case 4:
            return "key up " + (code >> 4);
        case 12:
            return "char " + (code >> 4);
        default:
            return "code 0x" + Integer.toHexString(code);
        }
    }
}
