public class PassGhostUser extends PassBase implements PassGhost {
    public void haunt() {
    }

    protected int value() {
        return 7;
    }
}
