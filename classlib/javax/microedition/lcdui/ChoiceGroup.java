package javax.microedition.lcdui;

// Skeleton: completed with List and ChoiceGroup; these are the
// look-and-feel's entries.
public class ChoiceGroup extends Item implements Choice {
    public ChoiceGroup(String label, int choiceType) {
        super(label);
    }

    void setSelectedFlagsInternal(boolean[] flags) {
    }

    void setSelectedIndexInternal(int index, boolean selected) {
    }
}
