public class CycleB extends CycleX {
}
