package midlets;

// A class a suite names as its MIDlet that is none.
public class NotAMidlet {
    public NotAMidlet() {
        System.out.println("NotAMidlet constructed");
    }
}
