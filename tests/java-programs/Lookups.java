// Class lookups by name, properties and exceptions from natives.
public class Lookups implements Runnable {
    public void run() {
        try {
            Class.forName("no.such.Class");
            System.out.println("found");
        } catch (ClassNotFoundException e) {
            System.out.println("caught " + e);
        }
        try {
            Class.forName("no.such.Class").newInstance();
            System.out.println("found");
        } catch (Exception e) {
            System.out.println("caught as Exception " + e);
        }
        try {
            Object o = Class.forName("Lookups").newInstance();
            System.out.println("made " + (o instanceof Lookups));
        } catch (Exception e) {
            System.out.println("failed " + e);
        }
        System.out.println(System.getProperty("microedition.configuration"));
        System.out.println(System.getProperty("com.vylo.ams.Main.program"));
        System.out.println(System.getProperty("no.such.property"));
    }
}
