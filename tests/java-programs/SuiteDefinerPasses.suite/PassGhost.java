public interface PassGhost {
    void haunt();
}
