// Calls and loops of code compiled on the device: a recursion with no loop
// still lets another thread run and still ends in StackOverflowError when
// it has no end; a throw through small frames keeps the caller's values;
// returns inside loops and after calls, and loops entered by falling into
// them or by a jump, give the host JVM's results.
public class CompiledCallChains implements Runnable {
    static volatile boolean otherRan;
    static int deepest;

    // Two calls a level: the only polls are at the returns.
    static int walk(int depth) {
        if (otherRan) {
            return 0;
        }
        if (depth == 0) {
            return 1;
        }
        return walk(depth - 1) + walk(depth - 1);
    }

    static int endless(int depth) {
        deepest = depth;
        if (depth == -1) {
            return 0;
        }
        return endless(depth + 1) + endless(depth + 2);
    }

    static int fib(int n) {
        return n < 2 ? n : fib(n - 1) + fib(n - 2);
    }

    // A return inside a loop, after two calls.
    static int firstFibAbove(int limit) {
        for (int n = 0; ; n++) {
            int f = fib(n);
            if (f + fib(n / 2) > limit) {
                return n * 1000 + f;
            }
        }
    }

    static int fallingIn(int n) {
        int sum = 0, i = 0;
        do {
            sum += i * i ^ n;
            i++;
        } while (i < n);
        return sum;
    }

    static int jumpingIn(int[] data) {
        int sum = 0;
        for (int i = 0; i < data.length; i++) {
            sum = sum * 31 + data[i];
        }
        int j = data.length;
        while (--j > 0) {
            if (data[j] < 0) {
                break;
            }
            sum += j;
        }
        return sum;
    }

    static int thrower(int depth) {
        if (depth == 0) {
            throw new RuntimeException("bottom");
        }
        return thrower(depth - 1) + depth;
    }

    // Values in the caller's registers survive a throw through frames that
    // save fewer registers than they were given.
    static String registersAfterThrow(int seed) {
        int a = seed + 1, b = seed * 2, c = seed ^ 5, d = seed - 7;
        String text = "kept";
        try {
            a += thrower(6);
        } catch (RuntimeException e) {
            text = text + " " + e.getMessage();
        }
        return text + " " + a + " " + b + " " + c + " " + d;
    }

    public void run() {
        Thread other = new Thread() {
            public void run() {
                otherRan = true;
            }
        };
        other.start();
        int leaves = walk(30);
        System.out.println("the other thread ran during the recursion: " + otherRan + ", it stopped early: "
                + (leaves < (1 << 30)));
        try {
            endless(0);
            System.out.println("endless recursion ended");
        } catch (StackOverflowError e) {
            System.out.println("StackOverflowError, deep: " + (deepest > 50));
        }
        System.out.println(registersAfterThrow(40));
        System.out.println("fib 20: " + fib(20) + ", first above 5000: " + firstFibAbove(5000));
        int[] data = new int[50];
        for (int i = 0; i < data.length; i++) {
            data[i] = (i * 7919) % 101 - (i == 17 ? 200 : 0);
        }
        System.out.println("falling in: " + fallingIn(1) + " " + fallingIn(37) + ", jumping in: "
                + jumpingIn(data) + " " + jumpingIn(new int[0]));
    }

    public static void main(String[] args) {
        new CompiledCallChains().run();
    }
}
