package java.io;

public interface DataInput {
    void readFully(byte[] b, int off, int len) throws IOException;
}
