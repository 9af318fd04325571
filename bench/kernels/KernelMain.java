// Runs the kernels the property "vylo.bench.kernels" lists, as
// "name:n,name:n,...", each "vylo.bench.runs" times, printing one line per
// run: the kernel's name, its time in microseconds and its checksum in hex.
// "ready" comes first, before any kernel runs. The test-only property
// "vylo.bench.wrong" names a kernel whose checksum is printed off by one bit,
// so the comparison's failure path can be seen.
// A Runnable for Vylo's application manager, with a main for other JVMs.
public final class KernelMain implements Runnable {
    public static void main(String[] args) {
        new KernelMain().run();
    }

    public void run() {
        System.out.println("ready");
        String list = System.getProperty("vylo.bench.kernels");
        String runsText = System.getProperty("vylo.bench.runs");
        String wrong = System.getProperty("vylo.bench.wrong");
        int runs = runsText == null ? 1 : Integer.parseInt(runsText);
        if (list == null) {
            System.out.println("no kernels named by vylo.bench.kernels");
            return;
        }
        int start = 0;
        while (start < list.length()) {
            int end = list.indexOf(',', start);
            if (end < 0) {
                end = list.length();
            }
            String item = list.substring(start, end);
            start = end + 1;
            int colon = item.indexOf(':');
            String name = item.substring(0, colon);
            int n = Integer.parseInt(item.substring(colon + 1));
            Kernel kernel = Kernel.named(name);
            if (kernel == null) {
                System.out.println(name + " unknown");
                continue;
            }
            for (int r = 0; r < runs; r++) {
                long t0 = System.currentTimeMillis();
                int sum = kernel.run(n);
                long t1 = System.currentTimeMillis();
                if (name.equals(wrong)) {
                    sum ^= 1;
                }
                System.out.println(name + " " + (t1 - t0) * 1000 + " " + hex8(sum));
            }
        }
    }

    static String hex8(int v) {
        String digits = Integer.toHexString(v);
        while (digits.length() < 8) {
            digits = "0" + digits;
        }
        return digits;
    }
}
