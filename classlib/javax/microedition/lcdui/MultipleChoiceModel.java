package javax.microedition.lcdui;

// A selected flag per element: MULTIPLE choices. The flags array grows
// only when needed; elements beyond its end are not selected.
final class MultipleChoiceModel extends ChoiceModel {
    private boolean[] selected;

    MultipleChoiceModel() {
        super(Choice.MULTIPLE);
    }

    void delete(int i) {
        super.delete(i);
        if (selected != null && i < selected.length) {
            System.arraycopy(selected, i + 1, selected, i, selected.length - i - 1);
            selected[selected.length - 1] = false;
        }
    }

    void deleteAll() {
        super.deleteAll();
        selected = null;
    }

    void insert(int i, String s, Image img) {
        super.insert(i, s, img);
        if (selected != null && i < selected.length) {
            System.arraycopy(selected, i, selected, i + 1, selected.length - i - 1);
            selected[i] = false;
        }
    }

    int doGetSelectedFlags(boolean[] a) {
        int n = selected == null ? 0 : Math.min(selected.length, size());
        int count = 0;
        for (int i = 0; i < a.length; i++) {
            a[i] = i < n && selected[i];
            if (a[i]) {
                count++;
            }
        }
        return count;
    }

    int getSelectedIndex() {
        return -1;
    }

    boolean doIsSelected(int i) {
        return selected != null && i < selected.length && selected[i];
    }

    void doSetSelectedFlags(boolean[] a, int from, int count) {
        boolean[] flags = new boolean[from + count];
        System.arraycopy(a, from, flags, from, count);
        selected = flags;
    }

    void doSetSelectedIndex(int i, boolean on) {
        int count = size();
        if (selected == null) {
            selected = new boolean[count];
        } else if (i >= selected.length) {
            boolean[] grown = new boolean[count];
            System.arraycopy(selected, 0, grown, 0, selected.length);
            selected = grown;
        }
        selected[i] = on;
    }
}
