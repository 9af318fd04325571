// Builds a line in one StringBuffer from strings, ints and chars, n times,
// and reads it back with length and charAt.
public final class StringBufferKernel extends Kernel {
    public int run(int n) {
        StringBuffer buffer = new StringBuffer();
        int acc = 0;
        for (int i = 0; i < n; i++) {
            buffer.setLength(0);
            buffer.append("row").append(i).append(':');
            for (int k = 0; k < 4; k++) {
                buffer.append(' ').append(i * 13 - k * 1000).append(',');
            }
            buffer.append("end");
            for (int j = 0; j < buffer.length(); j++) {
                acc = acc * 31 + buffer.charAt(j);
            }
        }
        return acc;
    }
}
