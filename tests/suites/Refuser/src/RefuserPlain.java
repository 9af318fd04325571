// Named as a MIDlet by a damaged descriptor: no MIDlet at all.
public class RefuserPlain {
    public RefuserPlain() {
    }
}
