import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;
import support.TestDisplay;

// CustomItems in the form window, one screen per case named by
// -DCustomItems.case (date_gauge_custom.sh plays input on them and takes
// shots):
//   grid       a 4 x 4 grid with a highlighted cell between two buttons,
//              below text that can put its lower rows under the screen's edge:
//              traversal into it, inside it and out of it, keys, the pen;
//              the key 0 shades every cell but repaints only the highlighted
//              row; "Collect" (soft key 1) repaints it whole and compacts
//              the heap; "Info" and "Resize" (the menu of soft key 2) print
//              its state and change its cells' size
//   custombad  items whose size methods answer -5 or 100000 or throw, whose
//              paint throws, and one whose traverse returns a rectangle far
//              outside it
// Without the property both screens are shown one after the other and
// resized, without input. With -DCustomItems.hold=true the screen stays
// until the window closes. Every CustomItem callback is printed with its
// arguments, and so are commands and reported errors.
public class CustomItems implements Runnable, CommandListener, ItemCommandListener {
    // The paints the bad items get when their form is shown.
    private static final int BAD_PAINTS = 5;

    private Display display;
    private Grid grid;
    private Object[] garbage;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        String name = System.getProperty("CustomItems.case");
        if (name == null) {
            withoutInput();
        } else if (name.equals("grid")) {
            show(gridForm());
        } else if (name.equals("custombad")) {
            show(badForm());
        } else {
            System.out.println("no case " + name);
        }
        if ("true".equals(System.getProperty("CustomItems.hold"))) {
            Object held = new Object();
            synchronized (held) {  // until the window is closed
                try {
                    held.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.exit(0);  // the event thread never ends by itself
    }

    // The callbacks come on the event thread as the form window asks for
    // them: each step waits for the paints it leads to.
    private void withoutInput() {
        show(gridForm());
        Grid.awaitPaints(1);
        grid.resize(40);
        Grid.awaitPaints(2);
        grid.print("info");
        show(badForm());
        Grid.awaitPaints(2 + BAD_PAINTS);
        settle();
        System.out.println("done");
    }

    private Form gridForm() {
        Form f = new Form("Grid");
        f.append(button("Above"));
        f.append(new StringItem(null, "Some lines of text above the grid, so that its lower rows may lie below the "
                + "screen: the form scrolls to show the cell that the grid asks for."));
        grid = new Grid("Grid", 50, 72);
        f.append(grid);
        f.append(button("Below"));
        f.addCommand(new Command("Collect", Command.OK, 1));
        f.addCommand(new Command("Info", Command.SCREEN, 1));
        f.addCommand(new Command("Resize", Command.SCREEN, 2));
        f.setCommandListener(this);
        return f;
    }

    private Form badForm() {
        Form f = new Form("Bad items");
        f.append(new Grid("Negative", 10, 10).answering(-5));
        f.append(new Grid("Throws", 10, 10).throwing());
        f.append(new Grid("Paint fails", 10, 10).failingPaint());
        f.append(new Grid("Far", 10, 10).farRectangle());
        f.append(new Grid("Huge", 10, 10).answering(100000));
        f.append(button("Last"));
        return f;
    }

    private StringItem button(String text) {
        StringItem b = new StringItem(null, text, Item.BUTTON);
        b.setDefaultCommand(new Command("Press", Command.ITEM, 1));
        b.setItemCommandListener(this);
        return b;
    }

    public void commandAction(Command c, Displayable d) {
        String label = c.getLabel();
        System.out.println("command " + label);
        if (label.equals("Info")) {
            grid.print("info");
        } else if (label.equals("Resize")) {
            grid.resize(grid.cellHeight == 72 ? 40 : 72);
        } else if (label.equals("Collect")) {
            collect();
        }
    }

    public void commandAction(Command c, Item item) {
        System.out.println("item command " + c.getLabel() + " on " + ((StringItem) item).getText());
    }

    // Objects made before the grid's next paint and dropped after it; then
    // an image beyond the image memory's limit makes the runtime collect
    // and compact the heap before it refuses, so the paint's image and
    // Graphics move (and the image, no longer referenced, is freed).
    private void collect() {
        garbage = new Object[64];
        for (int i = 0; i < garbage.length; i++) {
            garbage[i] = new byte[2048];
        }
        grid.setShade(0);
        display.callSerially(new Runnable() {  // after the paint
            public void run() {
                garbage = null;
                try {
                    Image.createImage(1200, 1000);
                    System.out.println("collect: the large image was made");
                } catch (OutOfMemoryError e) {
                    System.out.println("collect: " + e);
                }
            }
        });
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        settle();
    }

    private void settle() {
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }

    // A 4 x 4 grid of square cells with one highlighted (blue while the
    // item has the traversal, grey otherwise). Traversal moves the
    // highlight and leaves at the edges; the pen picks a cell; the key 0
    // shades every cell but repaints only the highlighted row. The bad
    // variants answer sizes, paint or traverse otherwise; all but the one
    // giving back a far rectangle decline every traversal.
    static class Grid extends CustomItem {
        private static final int ASK = 0;
        private static final int THROW = 1;
        private static final int ANSWER = 2;
        private static final Object PAINTS_LOCK = new Object();
        private static int paints;

        private final String name;
        private final int cellWidth;
        int cellHeight;
        int shade;
        private int width;  // the size the form window gave, each cell a quarter of it each way
        private int height;
        private int row;
        private int column;
        private boolean inside;
        private int sizes = ASK;
        private int answer;
        private boolean paintFails;
        private boolean far;
        private boolean declines;  // takes no traversal, as CustomItem's own traverse

        Grid(String label, int cellWidth, int cellHeight) {
            super(label);
            name = label;
            this.cellWidth = cellWidth;
            this.cellHeight = cellHeight;
        }

        Grid answering(int size) {
            sizes = ANSWER;
            answer = size;
            declines = true;
            return this;
        }

        Grid throwing() {
            sizes = THROW;
            declines = true;
            return this;
        }

        Grid failingPaint() {
            paintFails = true;
            declines = true;
            return this;
        }

        Grid farRectangle() {
            far = true;
            return this;
        }

        // Returns once the grids have been painted n times in all, or after
        // a minute, saying so.
        static void awaitPaints(int n) {
            long end = System.currentTimeMillis() + 60000;
            synchronized (PAINTS_LOCK) {
                while (paints < n && System.currentTimeMillis() < end) {
                    try {
                        PAINTS_LOCK.wait(1000);
                    } catch (InterruptedException e) {
                        throw new RuntimeException(e.toString());
                    }
                }
                if (paints < n) {
                    System.out.println("only " + paints + " of " + n + " paints came");
                }
            }
        }

        void setShade(int s) {
            shade = s;
            repaint();
        }

        void resize(int height) {
            cellHeight = height;
            print("resize to cells " + cellWidth + "x" + height);
            invalidate();
        }

        void print(String what) {
            System.out.println(name + " " + what + (what.equals("info") ? ": " + state() : ""));
        }

        String state() {
            return "cell " + row + "," + column + " inside " + inside + " shade " + shade;
        }

        private int size(String query, int cellSize) {
            if (sizes == THROW) {
                print(query + " throws");
                throw new IllegalStateException(name + " has no size");
            }
            int s = sizes == ANSWER ? answer : 4 * cellSize;
            print(query + " -> " + s);
            return s;
        }

        protected int getMinContentWidth() {
            return size("getMinContentWidth", cellWidth);
        }

        protected int getMinContentHeight() {
            return size("getMinContentHeight", cellHeight);
        }

        protected int getPrefContentWidth(int height) {
            return size("getPrefContentWidth (" + height + ")", cellWidth);
        }

        protected int getPrefContentHeight(int width) {
            return size("getPrefContentHeight (" + width + ")", cellHeight);
        }

        protected void paint(Graphics g, int w, int h) {
            print("paint " + w + "x" + h + " clip " + g.getClipX() + "," + g.getClipY() + "," + g.getClipWidth() + ","
                    + g.getClipHeight());
            synchronized (PAINTS_LOCK) {
                paints++;
                PAINTS_LOCK.notifyAll();
            }
            if (paintFails) {
                throw new RuntimeException(name + " cannot paint");
            }
            width = w;
            height = h;
            int cw = w / 4;
            int ch = h / 4;
            for (int r = 0; r < 4; r++) {
                for (int c = 0; c < 4; c++) {
                    int colour = shade == 0 ? 0xFFFFFF : 0xF0E060;
                    if (r == row && c == column) {
                        colour = inside ? 0x2040D0 : 0xA0A0A0;
                    }
                    g.setColor(colour);
                    g.fillRect(c * cw, r * ch, cw, ch);
                    g.setColor(0);
                    g.drawRect(c * cw, r * ch, cw - 1, ch - 1);
                }
            }
        }

        protected boolean traverse(int dir, int viewportWidth, int viewportHeight, int[] rect) {
            String call = "traverse " + direction(dir) + " " + viewportWidth + "x" + viewportHeight + " in "
                    + rectangle(rect);
            boolean handled = true;
            if (declines) {
                handled = false;
            } else if (!inside) {
                inside = true;
                if (dir == Canvas.DOWN) {
                    row = 0;
                } else if (dir == Canvas.UP) {
                    row = 3;
                }
            } else if (dir == Canvas.UP) {
                handled = row > 0;
                row -= handled ? 1 : 0;
            } else if (dir == Canvas.DOWN) {
                handled = row < 3;
                row += handled ? 1 : 0;
            } else if (dir == Canvas.LEFT) {
                handled = column > 0;
                column -= handled ? 1 : 0;
            } else if (dir == Canvas.RIGHT) {
                handled = column < 3;
                column += handled ? 1 : 0;
            }
            if (handled) {
                rect[0] = far ? 100000 : column * (width / 4);
                rect[1] = far ? -100000 : row * (height / 4);
                rect[2] = width / 4;
                rect[3] = height / 4;
                repaint();
            }
            print(call + " -> " + handled + " " + rectangle(rect));
            return handled;
        }

        protected void traverseOut() {
            print("traverseOut");
            inside = false;
            repaint();
        }

        protected void keyPressed(int keyCode) {
            print("keyPressed " + keyCode + " (game action " + getGameAction(keyCode) + ")");
            if (keyCode == '0') {
                shade = 1 - shade;
                repaint(0, row * (height / 4), width, height / 4);  // the other rows keep their old shade on screen
            }
        }

        protected void keyRepeated(int keyCode) {
            print("keyRepeated " + keyCode);
        }

        protected void keyReleased(int keyCode) {
            print("keyReleased " + keyCode);
        }

        protected void pointerPressed(int x, int y) {
            print("pointerPressed " + x + "," + y);
            if (x >= 0 && y >= 0 && x < width / 4 * 4 && y < height / 4 * 4) {
                row = y / (height / 4);
                column = x / (width / 4);
                repaint();
            }
        }

        protected void pointerDragged(int x, int y) {
            print("pointerDragged " + x + "," + y);
        }

        protected void pointerReleased(int x, int y) {
            print("pointerReleased " + x + "," + y);
        }

        protected void sizeChanged(int w, int h) {
            print("sizeChanged " + w + "x" + h);
            width = w;
            height = h;
        }

        protected void showNotify() {
            print("showNotify");
        }

        protected void hideNotify() {
            print("hideNotify");
        }

        private static String direction(int dir) {
            switch (dir) {
            case NONE:
                return "NONE";
            case Canvas.UP:
                return "UP";
            case Canvas.LEFT:
                return "LEFT";
            case Canvas.RIGHT:
                return "RIGHT";
            case Canvas.DOWN:
                return "DOWN";
            default:
                return String.valueOf(dir);
            }
        }

        private static String rectangle(int[] r) {
            return r[0] + "," + r[1] + "," + r[2] + "x" + r[3];
        }
    }
}
