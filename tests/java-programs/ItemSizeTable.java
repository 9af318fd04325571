import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import support.TestDisplay;

// The minimum and preferred sizes of items follow their content and what
// the application set: a Spacer its own size, a StringItem its text, an
// ImageItem its image (and its label above), a CustomItem its own methods,
// a locked preferred size never below the minimum. Text sizes are given as
// the default font measures them (the label's font is the bold one).
public class ItemSizeTable implements Runnable {
    public void run() {
        Display display = TestDisplay.start();
        Font plain = Font.getDefaultFont();
        Font bold = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
        Image picture = Image.createImage(50, 40);
        StringItem locked = new StringItem(null, "Hi");
        locked.setPreferredSize(120, 1);
        Object[][] table = {
            {"Spacer (200, 8)", new Spacer(200, 8), new int[] {200, 8, 200, 8}},
            {"Spacer (3, 3)", new Spacer(3, 3), new int[] {3, 3, 3, 3}},
            {"StringItem \"Hello\"", new StringItem(null, "Hello"),
                sizes(plain.stringWidth("Hello"), plain.getHeight())},
            {"StringItem \"\"", new StringItem(null, ""), new int[] {0, 0, 0, 0}},
            {"ImageItem 50 x 40", new ImageItem(null, picture, Item.LAYOUT_DEFAULT, null), new int[] {50, 40, 50, 40}},
            {"ImageItem 50 x 40 labelled", new ImageItem("Picture", picture, Item.LAYOUT_DEFAULT, null),
                sizes(Math.max(50, bold.stringWidth("Picture")), bold.getHeight() + 1 + 40)},
            {"CustomItem min 30 x 20, preferred 60 x 40", new Sized(), new int[] {30, 20, 60, 40}},
            {"StringItem \"Hi\" locked at 120 x 1", locked,
                new int[] {plain.stringWidth("Hi"), plain.getHeight(), 120, plain.getHeight()}},
        };
        for (int i = 0; i < table.length; i++) {
            Item item = (Item) table[i][1];
            int[] want = (int[]) table[i][2];
            int[] got = {item.getMinimumWidth(), item.getMinimumHeight(), item.getPreferredWidth(),
                item.getPreferredHeight()};
            boolean same = true;
            for (int j = 0; j < 4; j++) {
                same &= got[j] == want[j];
            }
            System.out.println(table[i][0] + ": minimum " + got[0] + " x " + got[1] + ", preferred " + got[2] + " x "
                    + got[3] + (same ? "" : " (wanted " + want[0] + " x " + want[1] + ", " + want[2] + " x "
                    + want[3] + ")"));
        }
        TestDisplay.settle(display);
        System.exit(0);  // the event thread never ends by itself
    }

    private static int[] sizes(int w, int h) {
        return new int[] {w, h, w, h};
    }

    private static final class Sized extends CustomItem {
        Sized() {
            super(null);
        }

        protected int getMinContentWidth() {
            return 30;
        }

        protected int getMinContentHeight() {
            return 20;
        }

        protected int getPrefContentWidth(int height) {
            return 60;
        }

        protected int getPrefContentHeight(int width) {
            return 40;
        }

        protected void paint(Graphics g, int w, int h) {
        }
    }
}
