// Exceptions thrown and caught, arrays and objects, virtual and interface
// calls, and two threads handing over through a monitor.
public class Basics implements Runnable {
    interface Shape {
        int area();
    }

    static class Square implements Shape {
        protected final int side;

        Square(int side) {
            this.side = side;
        }

        public int area() {
            return side * side;
        }

        public String toString() {
            return "Square " + side;
        }
    }

    static class Rectangle extends Square {
        private final int other;

        Rectangle(int side, int other) {
            super(side);
            this.other = other;
        }

        public int area() {
            return side * other;
        }

        public String toString() {
            return "Rectangle " + side + "x" + other;
        }
    }

    static class Worker extends Thread {
        private final int[] slots;
        private final Object lock;

        Worker(int[] slots, Object lock) {
            this.slots = slots;
            this.lock = lock;
        }

        public void run() {
            for (int i = 0; i < slots.length; i++) {
                synchronized (lock) {
                    slots[i] = i * i;
                    lock.notifyAll();
                }
                Thread.yield();
            }
        }
    }

    public void run() {
        exceptions();
        arraysAndObjects();
        calls();
        threads();
        System.out.println("done");
    }

    private static int divide(int a, int b) {
        return a / b;
    }

    private void exceptions() {
        try {
            divide(1, 0);
            System.out.println("no exception");
        } catch (ArithmeticException e) {
            System.out.println("caught ArithmeticException");
        }
        try {
            int[] small = new int[2];
            small[2] = 1;
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("caught ArrayIndexOutOfBoundsException");
        }
        try {
            Object o = null;
            o.hashCode();
        } catch (NullPointerException e) {
            System.out.println("caught NullPointerException");
        }
        try {
            throw new IllegalStateException("own message");
        } catch (RuntimeException e) {
            System.out.println("caught " + e.getMessage());
        } finally {
            System.out.println("finally ran");
        }
    }

    private void arraysAndObjects() {
        int[] numbers = new int[10];
        for (int i = 0; i < numbers.length; i++) {
            numbers[i] = i * 3;
        }
        int sum = 0;
        for (int i = 0; i < numbers.length; i++) {
            sum += numbers[i];
        }
        System.out.println("sum " + sum);
        long[] longs = {1L << 40, -5L};
        System.out.println("long " + (longs[0] + longs[1]));
        char[][] grid = new char[3][4];
        grid[2][3] = 'x';
        System.out.println("grid " + grid.length + " " + grid[2].length + " " + grid[2][3]);
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < 5; i++) {
            text.append(i).append(',');
        }
        System.out.println(text.toString());
        Object[] things = new Object[] {"a", new Integer(7), null};
        System.out.println("things " + things.length + " " + things[0] + " " + things[1] + " " + things[2]);
    }

    private void calls() {
        Shape[] shapes = {new Square(3), new Rectangle(2, 5)};
        int total = 0;
        for (int i = 0; i < shapes.length; i++) {
            total += shapes[i].area();
            System.out.println(shapes[i].toString());
        }
        System.out.println("total area " + total);
        Object o = shapes[1];
        System.out.println("is Square " + (o instanceof Square) + ", is Shape " + (o instanceof Shape));
    }

    private void threads() {
        Object lock = new Object();
        int[] slots = new int[5];
        Worker worker = new Worker(slots, lock);
        worker.start();
        synchronized (lock) {
            while (slots[4] == 0) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    System.out.println("interrupted");
                }
            }
        }
        try {
            worker.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        System.out.println("worker alive " + worker.isAlive() + ", last " + slots[4]);
    }
}
