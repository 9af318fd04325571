package java.lang.ref;

// A reference the collector treats specially: it does not keep its referent
// alive, and clears it once nothing else does. The kernel keeps every
// reference on one list, linked through `link`, until the collector finds
// the reference itself unreachable or its referent gone.
public abstract class Reference {
    // The collectors rely on this order: referent first, then the link.
    private Object referent;
    private Reference link;

    Reference(Object referent) {
        this.referent = referent;
        enlist();
    }

    // Links this reference at the head of the kernel's list.
    private native void enlist();

    public Object get() {
        return referent;
    }

    // The reference stays on the list; the collector drops it later.
    public void clear() {
        referent = null;
    }
}
