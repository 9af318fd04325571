package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.ListFocusListener;
import com.vylo.midp.lcdui.ListListener;

// Skeleton: completed with List and ChoiceGroup; these are the
// look-and-feel's entries.
public class List extends Screen implements Choice {
    public List(String title, int listType) {
        super(title);
    }

    DisplayableListener getDisplayableListener() {
        return null;
    }

    void setListListener(ListListener l) {
    }

    void setListFocusListener(ListFocusListener l) {
    }

    void fireFocusChanged(int index) {
    }

    void setSelectedFlagsInternal(boolean[] flags) {
    }

    void setSelectedIndexInternal(int index, boolean selected) {
    }
}
