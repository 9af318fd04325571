package midlets;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;

// An application's Canvas, not full screen, with a command for each soft
// key. It paints whatever size it has and never asks for a paint itself:
// after a turn of the screen the runtime must show it whole again.
public class Turned extends Recorded {
    private Canvas canvas;

    protected void started() {
        if (canvas != null) {
            return;
        }
        canvas = new Canvas() {
            protected void paint(Graphics g) {
                int w = getWidth();
                int h = getHeight();
                g.setColor(0xE0F0E0);
                g.fillRect(0, 0, w, h);
                g.setColor(0x2040C0);
                g.drawRect(0, 0, w - 1, h - 1);
                g.drawLine(0, 0, w - 1, h - 1);
                g.drawLine(0, h - 1, w - 1, 0);
                g.setColor(0xC02020);
                g.fillRect(w - 20, h - 20, 20, 20);
                g.setColor(0);
                g.setFont(Font.getDefaultFont());
                g.drawString(w + " x " + h, w / 2, h / 2, Graphics.BASELINE | Graphics.HCENTER);
            }
        };
        canvas.setTitle("Turned");
        canvas.addCommand(new Command("Exit", Command.EXIT, 1));
        canvas.addCommand(new Command("Again", Command.SCREEN, 1));
        Display.getDisplay(this).setCurrent(canvas);
    }
}
