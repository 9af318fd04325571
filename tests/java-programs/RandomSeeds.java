import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Key;
import com.vylo.crypto.KeyFactory;
import com.vylo.crypto.PseudoRandom;

// The shared random generator: its first 32 bytes (in hex with
// -DRandomSeeds.show=1, for tests/tools/random_seed_check.sh, which compares
// two runs), a second instance that goes on from the first, and what
// happens when the operating system's random source fails.
public class RandomSeeds implements Runnable {
    public void run() {
        try {
            PseudoRandom random = PseudoRandom.getInstance(2);
            byte[] first = new byte[32];
            random.nextBytes(first, 0, 32);
            System.out.println(System.getProperty("RandomSeeds.show") != null ? Bytes.toHex(first) : "32 bytes drawn");
            byte[] next = new byte[32];
            PseudoRandom.getInstance(1).nextBytes(next, 0, 32);
            System.out.println("a second instance " + (Bytes.rangeEquals(first, 0, next, 0, 32) ? "repeats" : "goes on"));
        } catch (CryptoFailure e) {
            System.out.println("first construction: CryptoFailure " + e.getReason() + " \"" + e.getMessage() + "\"");
            try {
                PseudoRandom.getInstance(2);
                System.out.println("second construction: accepted");
            } catch (CryptoFailure again) {
                System.out.println("second construction: CryptoFailure " + again.getReason());
            }
            try {
                Cipher.getInstance(Cipher.RSA).init(KeyFactory.create(Key.RSA_PUBLIC, 512), Cipher.MODE_ENCRYPT);
                System.out.println("RSA cipher: accepted");
            } catch (CryptoFailure again) {
                System.out.println("RSA cipher: CryptoFailure " + again.getReason());
            }
        }
    }
}
