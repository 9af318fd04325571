public class PassMissing {
}
