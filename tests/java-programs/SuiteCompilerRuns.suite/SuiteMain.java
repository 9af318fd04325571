// Compiled on the device: finds classes of its own suite by name.
public class SuiteMain implements Runnable {
    public void run() {
        try {
            Class helper = Class.forName("SuiteHelper");
            Class again = Class.forName("SuiteHelper");
            System.out.println("same class " + (helper == again) + ", " + helper.newInstance());
            SuiteShape shape = (SuiteShape) Class.forName("SuiteSquare").newInstance();
            System.out.println("area " + shape.area(6));
            SuiteShape[][] grid = new SuiteSquare[2][3];
            grid[1][2] = shape;
            Object[] row = grid[1];
            System.out.println("array " + grid.length + "x" + row.length + " " + (row instanceof SuiteShape[]) + " "
                    + (grid[1][2] == shape));
        } catch (Exception e) {
            System.out.println("unexpected " + e);
        }
        try {
            Class.forName("SuiteAbsent");
            System.out.println("SuiteAbsent found");
        } catch (ClassNotFoundException e) {
            System.out.println("not found: " + e.getMessage());
        } catch (Exception e) {
            System.out.println("unexpected " + e);
        }
    }
}
