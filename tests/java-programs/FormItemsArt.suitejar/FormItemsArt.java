import java.io.IOException;

import javax.microedition.lcdui.Image;

// The suite whose picture FormItems shows in an ImageItem: the picture is
// a member of the suite's JAR and decodes.
public class FormItemsArt implements Runnable {
    public void run() {
        try {
            Image art = Image.createImage("/art.png");
            System.out.println("/art.png: " + art.getWidth() + " x " + art.getHeight());
        } catch (IOException e) {
            System.out.println("/art.png: " + e);
        }
    }
}
