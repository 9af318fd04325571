public class CycleX {
}
