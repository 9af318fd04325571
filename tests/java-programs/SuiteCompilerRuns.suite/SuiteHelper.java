public class SuiteHelper {
    static {
        System.out.println("SuiteHelper initialised");
    }

    public String toString() {
        return "helper";
    }
}
