package java.io;

public interface DataOutput {
    void write(int b) throws IOException;

    void write(byte[] b, int off, int len) throws IOException;
}
