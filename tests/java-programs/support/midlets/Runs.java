package midlets;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

import com.vylo.ams.AmsStorage;

// Counts the VM runs of a program that restarts the VM between its cases,
// in a file of the run's home: each call answers the number of the run
// (0 first) and counts one up.
public final class Runs {
    private Runs() {
    }

    public static int next(String counterFile) {
        int n = 0;
        try {
            if (AmsStorage.exists(counterFile)) {
                DataInputStream in = AmsStorage.openDataInput(counterFile);
                n = in.readInt();
                in.close();
            }
            DataOutputStream out = AmsStorage.openDataOutput(counterFile);
            out.writeInt(n + 1);
            out.close();
        } catch (IOException e) {
            System.out.println("the run counter: " + e);
            return Integer.MAX_VALUE;
        }
        return n;
    }
}
