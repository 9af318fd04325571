package javax.microedition.lcdui;

// One selected element, or none only while the choice is empty: EXCLUSIVE,
// IMPLICIT and POPUP choices.
final class ExclusiveChoiceModel extends ChoiceModel {
    private int selectedIndex;

    ExclusiveChoiceModel(int choiceType) {
        super(choiceType);
        selectedIndex = -1;
    }

    int append(String s, Image img) {
        int index = super.append(s, img);
        if (selectedIndex == -1) {
            selectedIndex = 0;
        }
        return index;
    }

    // The selection stays on the same element, or moves to the next one
    // (the new last one when the last was deleted).
    void delete(int i) {
        super.delete(i);
        int count = size();
        if (selectedIndex > i) {
            selectedIndex--;
        } else if (count == 0) {
            selectedIndex = -1;
        } else if (selectedIndex == count) {
            selectedIndex = count - 1;
        }
    }

    void deleteAll() {
        super.deleteAll();
        selectedIndex = -1;
    }

    void insert(int i, String s, Image img) {
        super.insert(i, s, img);
        if (selectedIndex == -1) {
            selectedIndex = 0;
        } else if (selectedIndex >= i) {
            selectedIndex++;
        }
    }

    int doGetSelectedFlags(boolean[] a) {
        for (int i = 0; i < a.length; i++) {
            a[i] = false;
        }
        if (selectedIndex == -1) {
            return 0;
        }
        a[selectedIndex] = true;
        return 1;
    }

    int getSelectedIndex() {
        return selectedIndex;
    }

    boolean doIsSelected(int i) {
        return i == selectedIndex;
    }

    void doSetSelectedFlags(boolean[] a, int from, int count) {
        for (int i = from; i < from + count; i++) {
            if (a[i]) {
                selectedIndex = i;
                return;
            }
        }
        selectedIndex = size() > 0 ? 0 : -1;
    }

    // Unselecting is ignored: an exclusive choice keeps its selection.
    void doSetSelectedIndex(int i, boolean on) {
        if (on) {
            selectedIndex = i;
        }
    }
}
