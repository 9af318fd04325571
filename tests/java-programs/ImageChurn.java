import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// Three thousand 100 x 100 images, 60 MB of pixels, made and dropped under
// the default 2 MB image limit: reaching the limit collects, and the
// collector's cleanup of each dropped image gives its surface back.
public class ImageChurn implements Runnable {
    public void run() {
        int drawn = 0;
        for (int i = 0; i < 3000; i++) {
            Image image = Image.createImage(100, 100);
            Graphics g = image.getGraphics();
            g.setColor(i);
            g.fillRect(0, 0, 100, 100);
            int[] pixel = new int[1];
            image.getRGB(pixel, 0, 1, 99, 99, 1, 1);
            if ((pixel[0] & 0xFFFFFF) == (g.getDisplayColor(i) & 0xFFFFFF)) {
                drawn++;
            }
        }
        System.out.println("3000 images made and dropped, " + drawn + " drawn");
    }
}
