package javax.microedition.lcdui;

import javax.microedition.lcdui.game.GameCanvas;
import support.TestDisplay;

// The native ids of the shown screen and its commands, kept in their peer
// data: screens count from 0 for the life of the process, each screen's
// commands from 113, and the ids of a screen no longer shown are gone.
public class FormPeers implements Runnable {
    private Display display;

    public void run() {
        display = TestDisplay.start();
        Command exit = new Command("Exit", Command.EXIT, 1);
        Command back = new Command("Back", Command.BACK, 1);
        Command help = new Command("Help", Command.HELP, 2);
        Canvas a = new Plain();
        a.addCommand(exit);
        a.addCommand(back);
        a.addCommand(help);
        GameCanvas b = new Game();
        b.addCommand(help);
        Alert c = new Alert("C");
        c.addCommand(back);
        show("A", a, new Command[] {exit, back, help});
        show("B", b, new Command[] {exit, back, help});
        System.out.println("A after B: " + a.getData());
        show("C", c, new Command[] {exit, back, help});
        a.addCommand(new Command("Later", Command.SCREEN, 1));
        show("A", a, new Command[] {exit, back, help});
        Command added = new Command("Added", Command.OK, 1);
        synchronized (UiAccess.getLCDUILock()) {
            a.addCommand(added);
        }
        System.out.println("added while shown: " + added.getData());
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void show(String name, Displayable d, Command[] commands) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        settle();
        StringBuffer line = new StringBuffer(name).append(": ").append(d.getData());
        for (int i = 0; i < commands.length; i++) {
            line.append(", ").append(commands[i].getLabel()).append(' ').append(commands[i].getData());
        }
        System.out.println(line.toString());
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private static final class Plain extends Canvas {
        protected void paint(Graphics g) {
        }
    }

    private static final class Game extends GameCanvas {
        Game() {
            super(false);
        }
    }
}
