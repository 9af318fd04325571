// A class of the suite that fails its own verification: whether a CycleGone
// is a CycleHelper cannot be told without CycleGone.
public class CycleUnverified {
    static CycleHelper widen(CycleGone g) {
        return g;
    }
}
