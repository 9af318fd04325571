import java.io.IOException;
import java.io.InputStream;

import javax.microedition.lcdui.Image;

// Images decoded from the resources of the suite's own JAR: by name and from
// a stream, PNG, GIF and JPEG; a cut-short member and an absent one are
// IOExceptions.
public class ImageResources implements Runnable {
    public void run() {
        show("/icons/a.png", new int[] {0, 0, 31, 0, 16, 16, 0, 31});
        show("/icons/b.gif", new int[] {0, 0, 128, 64, 255, 127});
        show("/icons/c.jpg", new int[0]);
        try {
            InputStream in = getClass().getResourceAsStream("/icons/a.png");
            Image image = Image.createImage(in);
            in.close();
            System.out.println("stream: " + image.getWidth() + " x " + image.getHeight() + pixels(image, new int[] {16, 16}));
        } catch (IOException e) {
            System.out.println("stream: " + e);
        }
        show("/icons/bad.png", new int[0]);
        show("/icons/none.png", new int[0]);
    }

    private static void show(String name, int[] points) {
        try {
            Image image = Image.createImage(name);
            System.out.println(name + ": " + image.getWidth() + " x " + image.getHeight() + pixels(image, points));
        } catch (IOException e) {
            System.out.println(name + ": IOException");
        }
    }

    private static String pixels(Image image, int[] points) {
        StringBuffer text = new StringBuffer();
        int[] argb = new int[1];
        for (int i = 0; i + 1 < points.length; i += 2) {
            image.getRGB(argb, 0, 1, points[i], points[i + 1], 1, 1);
            text.append(" (").append(points[i]).append(',').append(points[i + 1]).append(")=")
                .append(Integer.toHexString(argb[0]));
        }
        return text.toString();
    }
}
