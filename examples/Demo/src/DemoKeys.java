import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

// A canvas that shows the last key pressed or released: its name, its code
// and the game action it maps to.
public class DemoKeys extends MIDlet implements CommandListener {
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private KeyCanvas canvas;

    protected void startApp() {
        if (canvas != null) {
            return;  // resumed after a pause: already shown
        }
        canvas = new KeyCanvas();
        canvas.addCommand(exit);
        canvas.setCommandListener(this);
        Display.getDisplay(this).setCurrent(canvas);
        System.out.println("Demo Keys started");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            notifyDestroyed();
        }
    }

    static class KeyCanvas extends Canvas {
        private String event = "Press a key";
        private int code;
        private int action;

        protected void keyPressed(int keyCode) {
            remember("Pressed", keyCode);
        }

        protected void keyReleased(int keyCode) {
            remember("Released", keyCode);
        }

        private void remember(String what, int keyCode) {
            event = what + ": " + getKeyName(keyCode);
            System.out.println("Demo Keys " + event);
            code = keyCode;
            action = getGameAction(keyCode);
            repaint();
        }

        protected void paint(Graphics g) {
            g.setColor(0xffffff);
            g.fillRect(0, 0, getWidth(), getHeight());
            g.setColor(0x000000);
            Font font = g.getFont();
            int line = font.getHeight() + 2;
            g.drawString(event, 4, 4, Graphics.TOP | Graphics.LEFT);
            if (code != 0) {
                g.drawString("Code: " + code, 4, 4 + line, Graphics.TOP | Graphics.LEFT);
                g.drawString("Game action: " + actionName(action), 4, 4 + 2 * line, Graphics.TOP | Graphics.LEFT);
            }
        }

        private static String actionName(int action) {
            switch (action) {
            case UP: return "UP";
            case DOWN: return "DOWN";
            case LEFT: return "LEFT";
            case RIGHT: return "RIGHT";
            case FIRE: return "FIRE";
            case GAME_A: return "GAME_A";
            case GAME_B: return "GAME_B";
            case GAME_C: return "GAME_C";
            case GAME_D: return "GAME_D";
            default: return "none";
            }
        }
    }
}
