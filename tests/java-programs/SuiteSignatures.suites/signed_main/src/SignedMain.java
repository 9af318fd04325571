// The class of every signed suite SuiteSignatures installs.
public class SignedMain implements Runnable {
    public void run() {
        System.out.println("signed");
    }
}
