import com.vylo.ams.AmsUtil;

// Sizes on the manager's information form: bytes below 1 KB, then KB and
// MB to one rounded decimal, the unit changing where the rounding reaches
// 1024.
public class SizeTexts implements Runnable {
    private static final long[] SIZES = {
        0, 1, 1023, 1024, 1075, 1076, 1159, 10240, 1048524, 1048525, 1048576, 1153434, 2147483647L,
    };

    public void run() {
        for (int i = 0; i < SIZES.length; i++) {
            System.out.println(SIZES[i] + ": " + AmsUtil.sizeText(SIZES[i]));
        }
    }
}
