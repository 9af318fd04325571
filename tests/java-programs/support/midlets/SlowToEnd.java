package midlets;

// Shows a form; once asked to end it never finishes destroyApp.
public class SlowToEnd extends Course {
    protected void destroyed() {
        hang();
    }
}
