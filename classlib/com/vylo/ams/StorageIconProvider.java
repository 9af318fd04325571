package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;

import javax.microedition.lcdui.Image;

// Icons from files of the base directory: a file there named like an icon
// replaces the built-in one. A file that cannot be read or decoded (too
// large a picture included) is no icon: the next provider answers.
final class StorageIconProvider extends IconProvider {
    public Image getIcon(String name) {
        String path = AmsStorage.path(name);
        if (!AmsStorage.exists(path)) {
            return null;
        }
        InputStream in = null;
        try {
            in = AmsStorage.openInput(path);
            return Image.createImage(in);
        } catch (IOException e) {
            return null;
        } catch (OutOfMemoryError e) {
            return null;
        } catch (RuntimeException e) {
            return null;
        } finally {
            if (in != null) {
                try {
                    in.close();
                } catch (IOException ignored) {
                    // the image is read already
                }
            }
        }
    }
}
