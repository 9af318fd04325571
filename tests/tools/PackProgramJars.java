import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.jar.JarOutputStream;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.jar.Manifest;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;

// Packs each named test program into <out>/<program>.jar: its main class
// (the class file of that simple name under <classes>) and every class of
// <classes> it reaches through the constant pools, so its helper, inner
// and anonymous classes go with it and the class library stays out.
//   java PackProgramJars.java <classes> <out> <program>...
public final class PackProgramJars {
    private static final Pattern DESCRIPTOR_CLASS = Pattern.compile("L([^;()\\[]+);");

    public static void main(String[] args) throws IOException {
        Path classes = Paths.get(args[0]);
        Path out = Paths.get(args[1]);
        Files.createDirectories(out);
        Map<String, Path> files = new TreeMap<>();
        try (Stream<Path> walk = Files.walk(classes)) {
            walk.filter(p -> p.toString().endsWith(".class")).forEach(p -> {
                String name = classes.relativize(p).toString().replace('\\', '/');
                files.put(name.substring(0, name.length() - ".class".length()), p);
            });
        }
        for (int i = 2; i < args.length; i++) {
            String main = null;
            for (String name : files.keySet()) {
                if (name.equals(args[i]) || name.endsWith("/" + args[i])) {
                    main = name;
                }
            }
            if (main == null) {
                throw new IOException("no class file of " + args[i] + " under " + classes);
            }
            pack(files, reached(files, main), out.resolve(args[i] + ".jar"));
        }
    }

    static TreeSet<String> reached(Map<String, Path> files, String main) throws IOException {
        TreeSet<String> seen = new TreeSet<>();
        Deque<String> work = new ArrayDeque<>();
        work.add(main);
        seen.add(main);
        while (!work.isEmpty()) {
            for (String name : classNames(Files.readAllBytes(files.get(work.poll())))) {
                if (files.containsKey(name) && seen.add(name)) {
                    work.add(name);
                }
            }
        }
        return seen;
    }

    // The names of the CONSTANT_Class entries, array element types included,
    // and of the class types in descriptors (a type only a signature names
    // may still be loaded for verification).
    static TreeSet<String> classNames(byte[] bytes) throws IOException {
        DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(bytes));
        in.skipBytes(8);
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        int[] classIndex = new int[count];
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
            case 1: utf8[i] = in.readUTF(); break;
            case 7: classIndex[i] = in.readUnsignedShort(); break;
            case 8: in.skipBytes(2); break;
            case 3: case 4: case 9: case 10: case 11: case 12: in.skipBytes(4); break;
            case 5: case 6: in.skipBytes(8); i++; break;
            default: throw new IOException("constant tag " + tag);
            }
        }
        TreeSet<String> names = new TreeSet<>();
        for (String text : utf8) {
            if (text != null) {
                Matcher m = DESCRIPTOR_CLASS.matcher(text);
                while (m.find()) {
                    names.add(m.group(1));
                }
            }
        }
        for (int i = 1; i < count; i++) {
            if (classIndex[i] != 0) {
                String name = utf8[classIndex[i]];
                if (name.startsWith("[")) {
                    name = name.replaceAll("^\\[+", "");
                    if (!name.startsWith("L")) {
                        continue;
                    }
                    name = name.substring(1, name.length() - 1);
                }
                names.add(name);
            }
        }
        return names;
    }

    static void pack(Map<String, Path> files, TreeSet<String> names, Path jar) throws IOException {
        Manifest manifest = new Manifest();
        manifest.getMainAttributes().putValue("Manifest-Version", "1.0");
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (JarOutputStream out = new JarOutputStream(bytes, manifest)) {
            for (String name : names) {
                out.putNextEntry(new ZipEntry(name + ".class"));
                out.write(Files.readAllBytes(files.get(name)));
                out.closeEntry();
            }
        }
        try (OutputStream file = Files.newOutputStream(jar)) {
            bytes.writeTo(file);
        }
    }
}
