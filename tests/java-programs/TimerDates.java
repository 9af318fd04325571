import java.util.Date;
import java.util.Timer;
import java.util.TimerTask;

// The Date forms of Timer: a task runs not before its date, a periodic one
// goes on from its first date, a fixed-rate one whose first date lies in
// the past catches up at once, and bad dates are refused.
public class TimerDates implements Runnable {
    static class Counter extends TimerTask {
        int runs;
        long firstRun = -1;

        public void run() {
            synchronized (this) {
                if (firstRun < 0) {
                    firstRun = System.currentTimeMillis();
                }
                runs++;
                notifyAll();
            }
        }

        synchronized boolean awaitRuns(int n) throws InterruptedException {
            long giveUp = System.currentTimeMillis() + 10000;
            while (runs < n && System.currentTimeMillis() < giveUp) {
                wait(50);
            }
            return runs >= n;
        }
    }

    public void run() {
        Timer timer = new Timer();
        try {
            long due = System.currentTimeMillis() + 100;
            Counter once = new Counter();
            timer.schedule(once, new Date(due));
            System.out.println("one-shot ran: " + once.awaitRuns(1));
            System.out.println("not before its date: " + (once.firstRun >= due));

            Counter periodic = new Counter();
            long first = System.currentTimeMillis() + 50;
            timer.schedule(periodic, new Date(first), 20);
            System.out.println("periodic ran three times: " + periodic.awaitRuns(3));
            System.out.println("periodic not before its first date: " + (periodic.firstRun >= first));
            periodic.cancel();

            // Ten periods behind: a fixed rate makes up the missed runs at once.
            Counter catchUp = new Counter();
            long start = System.currentTimeMillis();
            timer.scheduleAtFixedRate(catchUp, new Date(start - 10 * 1000), 1000);
            System.out.println("fixed rate caught up: " + catchUp.awaitRuns(10));
            catchUp.cancel();

            try {
                timer.schedule(new Counter(), new Date(-1));
                System.out.println("negative time accepted");
            } catch (IllegalArgumentException e) {
                System.out.println("negative time: IllegalArgumentException");
            }
            try {
                timer.schedule(new Counter(), (Date) null);
                System.out.println("null date accepted");
            } catch (NullPointerException e) {
                System.out.println("null date: NullPointerException");
            }
            try {
                timer.scheduleAtFixedRate(new Counter(), new Date(), 0);
                System.out.println("period 0 accepted");
            } catch (IllegalArgumentException e) {
                System.out.println("period 0: IllegalArgumentException");
            }
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        timer.cancel();
    }
}
