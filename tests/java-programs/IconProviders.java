import javax.microedition.lcdui.Image;

import com.vylo.ams.AmsUtil;
import com.vylo.ams.IconProvider;
import com.vylo.ams.IconProviderRegistry;
import com.vylo.ams.RunnerProbe;

// The icon providers: none registered, one that has no icon of a name, and
// the two the AMS start registers. The base directory holds a picture named
// like the folder icon, which wins over the built-in one, a truncated file
// named like the progress icon and one declaring 30000 x 30000 pixels named
// like the run picture, which both leave the built-in one. The
// task manager's pictures then paint their icons.
public class IconProviders implements Runnable {
    private static final String[] AMS_ICONS = {
        "_suite_8.png", "_single_8.png", "_folder_8.png", "_folder_8_2.png", "_dt_8.png", "_dukeok_8.png",
        "_error_8.png", "_compiling.png", "_logo_8.png", "_end_ams_8.png", "_start_8.png", "_ack_8.png",
    };

    public void run() {
        System.out.println("no provider: " + describe(IconProviderRegistry.getIcon("_suite_8.png")));

        IconProviderRegistry.register(new Named("nothing", null));
        IconProviderRegistry.register(new Named("only-second", Image.createImage(3, 5)));
        IconProviderRegistry.register(new Named("only-second", Image.createImage(7, 7)));
        System.out.println("the first has none, the second answers: "
                + describe(IconProviderRegistry.getIcon("only-second")));
        System.out.println("none has it: " + describe(IconProviderRegistry.getIcon("_suite_8.png")));

        AmsUtil.startup();
        for (int i = 0; i < AMS_ICONS.length; i++) {
            System.out.println(AMS_ICONS[i] + ": " + describe(IconProviderRegistry.getIcon(AMS_ICONS[i])));
        }
        System.out.println("unknown name: " + describe(IconProviderRegistry.getIcon("_nothing_8.png")));
        System.out.println("the start picture: " + describe(AmsUtil.stateImage(1)));
        System.out.println("the end picture: " + describe(AmsUtil.stateImage(2)));
        String[] pictures = {"start", "end", "run", "other"};
        int[] codes = {1, 2, 4, 32};
        for (int i = 0; i < codes.length; i++) {
            System.out.println("the " + pictures[i] + " picture, painted: "
                    + RunnerProbe.paintedStatePicture(codes[i], pictures[i]));
        }
    }

    private static String describe(Image image) {
        return image == null ? "null" : image.getWidth() + "x" + image.getHeight();
    }

    // Answers one name with one image.
    private static final class Named extends IconProvider {
        private final String name;
        private final Image image;

        Named(String name, Image image) {
            this.name = name;
            this.image = image;
        }

        public Image getIcon(String n) {
            return name.equals(n) ? image : null;
        }
    }
}
