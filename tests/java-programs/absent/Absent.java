// A class the Java test programs are compiled against but that the test
// image leaves out: code using it must load, and throw when it runs.
public class Absent {
    public static int count;

    public static String greet() {
        return "hello from Absent";
    }

    public String name() {
        return "absent";
    }
}
