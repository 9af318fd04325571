import com.vylo.io.NativeFile;
import java.io.IOException;
import java.util.Vector;

// The names of the files in a folder of the card the media checks make, in
// name order (the file system lists them in its own).
public class CardFiles {
    static String[] names(String folder) throws IOException {
        Vector found = NativeFile.list(folder);
        String[] names = new String[found.size()];
        for (int i = 0; i < names.length; i++) {
            String path = (String) found.elementAt(i);
            names[i] = path.substring(path.lastIndexOf('/') + 1);
        }
        for (int i = 1; i < names.length; i++) {
            for (int j = i; j > 0 && names[j - 1].compareTo(names[j]) > 0; j--) {
                String t = names[j];
                names[j] = names[j - 1];
                names[j - 1] = t;
            }
        }
        return names;
    }
}
