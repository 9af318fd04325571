import javax.microedition.io.Connector;

// The unchecked open the stub Connector shows, apart from the MIDlet:
// a class whose call cannot be linked is refused whole.
class Unchecked {
    static Object open(String name) {
        return Connector.openInternal(name, 3, false, true);
    }
}
