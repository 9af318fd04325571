import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;

import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;

import com.vylo.io.NativeFile;

// Damaged copies of the reader's fixtures (bit flips, truncations, splices
// of two texts) fed to fromSerialFormat: each must end as items or as a
// PIMException (damaged data, bad Base64 included), never anything else (an
// IllegalArgumentException neither, nor an UnsupportedEncodingException of
// a damaged CHARSET: the caller's encoding is known) and never a hang. PimFuzz.inputs and PimFuzz.seed change the run;
// PimFuzz.report=on adds the counts and the rate (bench/pim_fuzz.sh).
public class PimFuzz implements Runnable {
    private static final String[] FILES = {"vobject-cards.vcf", "gammu-cards.vcf", "gammu-calendar.vcs",
        "vobject-dotted-tel.vcf", "gammu-dotted-tel.vcf", "gammu-cards-lf.vcf"};
    // A watchdog compares it between its looks: an input that takes longer is a hang.
    private static volatile int done;
    private int seed;

    private int next(int bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >>> 8) % bound;
    }

    private static byte[] copy(byte[] bytes, int length) {
        byte[] out = new byte[length];
        System.arraycopy(bytes, 0, out, 0, length);
        return out;
    }

    private byte[] damaged(byte[][] bases, int kind) {
        byte[] base = bases[next(bases.length)];
        switch (kind) {
        case 0: // a few bits flipped
            byte[] out = copy(base, base.length);
            for (int n = 1 + next(4); n > 0; n--) {
                out[next(out.length)] ^= (byte) (1 << next(8));
            }
            return out;
        case 1: // cut short
            return copy(base, next(base.length));
        default: // the start of one and the rest of another
            byte[] other = bases[next(bases.length)];
            int head = next(base.length);
            int tail = next(other.length);
            byte[] spliced = new byte[head + other.length - tail];
            System.arraycopy(base, 0, spliced, 0, head);
            System.arraycopy(other, tail, spliced, head, other.length - tail);
            return spliced;
        }
    }

    private static byte[] read(String name) throws IOException {
        InputStream in = NativeFile.open("/pim-reading/" + name, 1).getInputStream();
        byte[] bytes = new byte[NativeFile.fileSize("/pim-reading/" + name)];
        int n = 0;
        while (n < bytes.length) {
            int got = in.read(bytes, n, bytes.length - n);
            if (got < 0) {
                break;
            }
            n += got;
        }
        in.close();
        return bytes;
    }

    public void run() {
        final int inputs = Integer.parseInt(property("PimFuzz.inputs", "300"));
        seed = Integer.parseInt(property("PimFuzz.seed", "68"));
        boolean report = "on".equals(System.getProperty("PimFuzz.report"));
        byte[][] bases = new byte[FILES.length][];
        try {
            for (int i = 0; i < FILES.length; i++) {
                bases[i] = read(FILES[i]);
            }
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
            return;
        }
        Thread watchdog = new Thread() {
            public void run() {
                int seen = -1;
                while (done < inputs) {
                    if (done == seen) {
                        System.out.println("hang at input " + seen);
                        System.exit(1);
                    }
                    seen = done;
                    try {
                        Thread.sleep(30000);
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
        };
        watchdog.start();
        PIM pim = PIM.getInstance();
        int items = 0;
        int refused = 0;
        int other = 0;
        Hashtable byClass = new Hashtable();
        long start = System.currentTimeMillis();
        for (int c = 0; c < inputs; c++, done = c) {
            byte[] text = damaged(bases, c % 3);
            try {
                PIMItem[] read = pim.fromSerialFormat(new ByteArrayInputStream(text), "UTF-8");
                items += read.length;
            } catch (PIMException e) {
                refused++;
            } catch (Throwable e) {
                other++;
                count(byClass, e);
                System.out.println("input " + c + " (kind " + c % 3 + "): " + e.getClass().getName());
            }
        }
        long elapsed = Math.max(1, System.currentTimeMillis() - start);
        watchdog.interrupt();
        if (other == 0) {
            System.out.println("every input ended as items or a PIMException; no hangs");
        }
        if (report) {
            System.out.println("fuzz: " + inputs + " inputs: " + items + " items, " + refused + " PIMException, "
                + other + " other; hangs 0");
            System.out.println("fuzz: exceptions by class " + byClass);
            System.out.println("fuzz: " + (inputs * 1000L / elapsed) + " inputs per second");
        }
    }

    private static void count(Hashtable byClass, Throwable e) {
        String name = e.getClass().getName();
        Integer n = (Integer) byClass.get(name);
        byClass.put(name, new Integer(n == null ? 1 : n.intValue() + 1));
    }

    private static String property(String key, String fallback) {
        String value = System.getProperty(key);
        return value == null ? fallback : value;
    }
}
