// Prints the reference results of the translator's case table: every public
// static int m(int) of fixtures.translate.Cases, called on the host JVM with
// each input. Lines: name input result, or name input !ExceptionSimpleName.
// Run: java -cp <test classes> Reference.java
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.Comparator;

public class Reference {
    static final int[] INPUTS = {0, 1, -1, 2, 5, 7, 8, -9, 33, 64, 100, -512, 4, 3, 12,
                                 Integer.MIN_VALUE, Integer.MAX_VALUE};

    public static void main(String[] args) throws Exception {
        Class<?> cases = Class.forName("fixtures.translate.Cases");
        Method[] methods = cases.getDeclaredMethods();
        Arrays.sort(methods, Comparator.comparing(Method::getName));
        for (Method m : methods) {
            if (!Modifier.isPublic(m.getModifiers()) || !Modifier.isStatic(m.getModifiers())) continue;
            if (m.getReturnType() != int.class || !Arrays.equals(m.getParameterTypes(), new Class<?>[] {int.class})) continue;
            for (int x : INPUTS) {
                String result;
                try {
                    result = String.valueOf(m.invoke(null, x));
                } catch (InvocationTargetException e) {
                    result = "!" + e.getCause().getClass().getSimpleName();
                }
                System.out.println(m.getName() + " " + x + " " + result);
            }
        }
    }
}
