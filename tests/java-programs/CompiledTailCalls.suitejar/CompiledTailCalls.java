// Self calls in tail position of int methods that call only themselves,
// compiled on the device: their sums are the host JVM's, also past many
// jumps in one frame; another thread runs during a recursion whose only
// loops are such calls; an endless one still ends in StackOverflowError,
// and the caller's values survive it.
public class CompiledTailCalls implements Runnable {
    static volatile boolean stop;

    // Two calls a level, the second in tail position: nothing else polls.
    static int walk(int depth) {
        if (stop) {
            return 0;
        }
        if (depth == 0) {
            return 1;
        }
        return walk(depth - 1) + walk(depth - 1);
    }

    static int fib(int k) {
        if (k < 2) {
            return k;
        }
        return fib(k - 1) + fib(k - 2);
    }

    // The arguments move in a cycle.
    static int rotate(int a, int b, int c, int n) {
        if (n == 0) {
            return a * 100 + b * 10 + c;
        }
        return rotate(c, a, b, n - 1);
    }

    // More jumps than one frame makes, and a sum that wraps.
    static int sumTo(int n) {
        if (n == 0) {
            return 0;
        }
        return n * 1000003 + sumTo(n - 1);
    }

    static int spin(int d) {
        if (d == -1) {
            return 0;
        }
        return spin(d + 1);
    }

    static int spinSum(int d) {
        if (d == -1) {
            return 0;
        }
        return d + spinSum(d + 1);
    }

    static String overflow(int which) {
        int a = which + 1, b = which * 2, c = which ^ 5, d = which - 7;
        String text = "ended";
        try {
            text = "returned " + (which == 0 ? spin(0) : spinSum(0));
        } catch (StackOverflowError e) {
            text = "StackOverflowError";
        }
        return text + " " + a + " " + b + " " + c + " " + d;
    }

    public void run() {
        Thread other = new Thread() {
            public void run() {
                stop = true;
            }
        };
        other.start();
        int leaves = walk(30);
        System.out.println("the other thread ran during the recursion: " + stop + ", it stopped early: "
                + (leaves < (1 << 30)));
        System.out.println("fib 24: " + fib(24) + ", rotate: " + rotate(1, 2, 3, 7) + " " + rotate(4, 5, 6, 0)
                + ", sums: " + sumTo(31) + " " + sumTo(32) + " " + sumTo(33) + " " + sumTo(200));
        System.out.println(overflow(0));
        System.out.println(overflow(1));
    }

    public static void main(String[] args) {
        new CompiledTailCalls().run();
    }
}
