import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMList;

// The store cannot open (its directory's place holds a file): every opening
// fails with a PIMException and releases its key, so the next one fails the
// same way instead of waiting for it; the list names need no store.
public class PimNoStore implements Runnable {
    public void run() {
        PIM pim = PIM.getInstance();
        int[][] cases = {{PIM.CONTACT_LIST, PIM.READ_ONLY}, {PIM.CONTACT_LIST, PIM.READ_ONLY}, {PIM.TODO_LIST, PIM.READ_WRITE}};
        for (int i = 0; i < cases.length; i++) {
            try {
                PIMList list = pim.openPIMList(cases[i][0], cases[i][1]);
                System.out.println("opened " + list.getName());
            } catch (PIMException e) {
                System.out.println("opening " + cases[i][0] + " " + cases[i][1] + ": " + e.getMessage() + ", reason "
                    + e.getReason());
            }
        }
        System.out.println("names: " + pim.listPIMLists(PIM.EVENT_LIST)[0]);
    }
}
