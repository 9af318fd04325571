import com.vylo.vm.AppErrorHandler;
import com.vylo.vm.AppErrorListeners;
import com.vylo.vm.VM;

// The manager's handler of application errors swallows what reaches it from
// a thread's run, the callbacks and the event loop; with the property
// com.vylo.ams.printAppErrors true (this program's args) it prints each with
// its stack trace first. AppErrorSilence runs the same without the property.
public class AppErrorPrinting implements Runnable {
    public void run() {
        AppErrorHandler handler = AppErrorHandler.getInstance();
        boolean one = handler == AppErrorHandler.getInstance();
        System.out.println(handler.getClass().getName() + ", one instance " + one);
        VM.setUncaughtExceptionHandler(handler);
        AppErrorListeners.addCallbackListener(handler);
        AppErrorListeners.addEventLoopListener(handler);
        Thread failing = new Thread() {
            public void run() {
                throw new IllegalStateException("from a thread");
            }
        };
        failing.start();
        try {
            failing.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        AppErrorListeners.reportCallbackError(new IllegalArgumentException("from a callback"));
        AppErrorListeners.reportEventLoopError(new ArithmeticException("from the event loop"));
        System.out.println("still running");
    }
}
