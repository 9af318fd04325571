// Compiled with the suite but never part of it: its subclass cannot be
// prepared, and a method returning it as a CycleHelper cannot be verified.
public class CycleGone extends CycleHelper {
}
