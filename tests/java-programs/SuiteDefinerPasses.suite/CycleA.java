public class CycleA extends CycleB {
}
