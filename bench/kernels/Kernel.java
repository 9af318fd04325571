// One benchmark kernel: run(n) does n units of its work and returns a
// checksum of it, the same number the C version of the kernel returns.
public abstract class Kernel {
    public abstract int run(int n);

    public static Kernel named(String name) {
        if (name.equals("sieve")) return new SieveKernel();
        if (name.equals("loops")) return new LoopsKernel();
        if (name.equals("long")) return new LongKernel();
        if (name.equals("float")) return new FloatKernel();
        if (name.equals("double")) return new DoubleKernel();
        if (name.equals("arraycopy")) return new ArrayCopyKernel();
        if (name.equals("virtual")) return new VirtualKernel();
        if (name.equals("interface")) return new InterfaceKernel();
        if (name.equals("fields")) return new FieldsKernel();
        if (name.equals("alloc")) return new AllocKernel();
        if (name.equals("strings")) return new StringsKernel();
        if (name.equals("hashtable")) return new HashtableKernel();
        if (name.equals("sync")) return new SyncKernel();
        if (name.equals("exceptions")) return new ExceptionsKernel();
        if (name.equals("recursion")) return new RecursionKernel();
        if (name.equals("matrix")) return new MatrixKernel();
        if (name.equals("stringbuffer")) return new StringBufferKernel();
        if (name.equals("shellsort")) return new ShellSortKernel();
        if (name.equals("arraysum")) return new ArraySumKernel();
        if (name.equals("longmix")) return new LongMixKernel();
        if (name.equals("dispatch")) return new DispatchKernel();
        if (name.equals("particles")) return new ParticlesKernel();
        if (name.equals("prefix")) return new PrefixKernel();
        if (name.equals("mandel")) return new MandelKernel();
        if (name.equals("longloop")) return new LongLoopKernel();
        return null;
    }
}
