// Case mapping of constant and built strings: an unchanged string comes back
// as itself, any other is copied.
public class Strings implements Runnable {
    public void run() {
        String mixed = "Vylo 2.0 Mixed";
        System.out.println(mixed.toUpperCase());
        System.out.println(mixed.toLowerCase());
        String upper = "ALREADY";
        System.out.println(upper.toUpperCase() == upper);
        System.out.println(upper.toLowerCase() == upper);
        System.out.println(new StringBuffer("ab").append('C').toString().toLowerCase());
        System.out.println(mixed.substring(5, 8).toUpperCase());
    }
}
