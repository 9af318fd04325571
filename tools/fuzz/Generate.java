import java.io.File;
import java.io.FileWriter;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Random;
import java.util.Set;

// Writes random but deterministic Java classes for differential runs: the
// same seed always gives the same sources. Every class is a Runnable (with a
// main for the host JVM) that prints one checksum line per method. The
// sources use only what the Vylo class library has; floats and doubles are
// printed through their bits, computed in Java (FzLib).
//
//   java Generate.java SEED COUNT OUTDIR [--methods N] [--without f1,f2]
//
// Constructs that can be left out with --without: divMinConst (division
// and remainder by the constant MIN_VALUE), manyLocals (a method with more
// than 1000 local slots), doubleAddSub (double + and -), wideStatics
// (reads of static long and double fields), manyArgs (calls with more
// than four arguments), multiArray, sync, clinit, strings, floats.
public class Generate {
    static final String[] FEATURES = {
        "divMinConst", "manyLocals", "doubleAddSub", "wideStatics", "manyArgs", "multiArray", "sync", "clinit", "strings", "floats"
    };

    final Random r;
    final Set<String> without;
    final StringBuilder out = new StringBuilder();
    int indent;

    Generate(long seed, Set<String> without) {
        this.r = new Random(seed);
        this.without = without;
    }

    boolean has(String feature) {
        return !without.contains(feature);
    }

    // ---------------------------------------------------------------- output

    void line(String s) {
        for (int i = 0; i < indent; i++) out.append("    ");
        out.append(s).append('\n');
    }

    void open(String s) {
        line(s + " {");
        indent++;
    }

    void close() {
        indent--;
        line("}");
    }

    void close(String tail) {
        indent--;
        line("}" + tail);
    }

    // ---------------------------------------------------------------- random helpers

    int pick(int n) {
        return r.nextInt(n);
    }

    boolean chance(int percent) {
        return r.nextInt(100) < percent;
    }

    <T> T one(T[] items) {
        return items[r.nextInt(items.length)];
    }

    <T> T one(List<T> items) {
        return items.get(r.nextInt(items.size()));
    }

    // ---------------------------------------------------------------- literals

    static final int[] INTS = {
        0, 1, -1, 2, -2, 3, 5, 7, 8, 15, 16, 31, 32, 33, 63, 64, 100, 127, 128, -128, -129, 255, 256,
        1000, 32767, 32768, -32768, -32769, 65535, 65536, 0x7fffffff, 0x80000000, 0x7ffffffe, 0x80000001,
        0x12345678, 0xdeadbeef, 1 << 30, -(1 << 30)
    };
    static final long[] LONGS = {
        0L, 1L, -1L, 2L, 7L, 8L, 31L, 32L, 63L, 64L, 65L, 0x7fffffffL, 0x80000000L, -0x80000000L, 0xffffffffL,
        0x100000000L, 0x7fffffffffffffffL, 0x8000000000000000L, 0x8000000000000001L, 0x123456789abcdefL,
        -0x123456789abcdefL, 1000000007L, 1L << 52, (1L << 53) + 1
    };
    static final float[] FLOATS = {
        0f, -0f, 1f, -1f, 0.5f, 1.5f, 2.5f, -2.5f, 3f, 0.1f, 100f, 1e10f, -1e10f, 3.4028235e38f, 1.4e-45f,
        1.17549435e-38f, 16777216f, 16777217f, 2147483648f, -2147483648f, 9.223372e18f, 0.33333334f,
        Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY
    };
    static final double[] DOUBLES = {
        0d, -0d, 1d, -1d, 0.5d, 1.5d, 2.5d, -2.5d, 0.1d, 1e100, -1e100, 1.7976931348623157e308, 4.9e-324,
        2.2250738585072014e-308, 9007199254740992d, 9007199254740993d, 2147483648d, -2147483649d,
        9.223372036854775807e18, 1d / 3, Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY
    };

    String intLit(int v) {
        if (v == Integer.MIN_VALUE) return "0x80000000";
        return v < 0 ? "(" + v + ")" : Integer.toString(v);
    }

    String longLit(long v) {
        if (v == Long.MIN_VALUE) return "0x8000000000000000L";
        return v < 0 ? "(" + v + "L)" : v + "L";
    }

    String floatLit(float v) {
        if (v != v) return "(0.0f / 0.0f)";
        if (Float.isInfinite(v)) return v > 0 ? "(1.0f / 0.0f)" : "(-1.0f / 0.0f)";
        String s = Float.toString(v) + "f";
        return s.startsWith("-") ? "(" + s + ")" : s;
    }

    String doubleLit(double v) {
        if (v != v) return "(0.0 / 0.0)";
        if (Double.isInfinite(v)) return v > 0 ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
        String s = Double.toString(v);
        return s.startsWith("-") ? "(" + s + ")" : s;
    }

    String randomInt() {
        switch (pick(4)) {
            case 0: return intLit(r.nextInt());
            case 1: return intLit(r.nextInt(200) - 100);
            default: return intLit(INTS[pick(INTS.length)]);
        }
    }

    String randomLong() {
        switch (pick(4)) {
            case 0: return longLit(r.nextLong());
            case 1: return longLit(r.nextInt(2000) - 1000);
            default: return longLit(LONGS[pick(LONGS.length)]);
        }
    }

    String randomFloat() {
        switch (pick(4)) {
            case 0: return floatLit(Float.intBitsToFloat(r.nextInt()));
            case 1: return floatLit((r.nextInt(2000) - 1000) / 8f);
            default: return floatLit(FLOATS[pick(FLOATS.length)]);
        }
    }

    String randomDouble() {
        switch (pick(4)) {
            case 0: return doubleLit(Double.longBitsToDouble(r.nextLong()));
            case 1: return doubleLit((r.nextInt(2000) - 1000) / 16d);
            default: return doubleLit(DOUBLES[pick(DOUBLES.length)]);
        }
    }

    String literal(char t) {
        switch (t) {
            case 'I': return randomInt();
            case 'J': return randomLong();
            case 'F': return randomFloat();
            case 'D': return randomDouble();
            case 'C': return "'" + one(new String[] {"a", "Z", "0", "\\u0000", "\\uffff", "\\u00e9", "\\u7fff", "\\u8000", " "}) + "'";
            case 'B': return "(byte) " + intLit(one(new Integer[] {0, 1, -1, 127, -128, 64, -100}));
            case 'S': return "(short) " + intLit(one(new Integer[] {0, 1, -1, 32767, -32768, 1000, -4096}));
            case 'Z': return chance(50) ? "true" : "false";
            default: throw new IllegalArgumentException("type " + t);
        }
    }

    // ---------------------------------------------------------------- method context

    static final char[] NUMERIC = {'I', 'J', 'F', 'D', 'C', 'B', 'S'};

    // Variables visible in the method being written, by type; loop counters
    // are read-only so that every loop ends.
    class Scope {
        final List<String>[] vars = newLists();
        final List<String>[] readOnly = newLists();
        int counters;
        int depth;
        int loops;      // enclosing loops (break and continue are legal)
        boolean inSwitch;
        boolean isStatic;
        String returnType = "long";
    }

    @SuppressWarnings("unchecked")
    static List<String>[] newLists() {
        List<String>[] l = new List[128];
        for (int i = 0; i < l.length; i++) l[i] = new ArrayList<String>();
        return l;
    }

    Scope scope;
    boolean simple;  // only arithmetic on parameters, statics and helpers
    String className;
    List<String[]> helpers = new ArrayList<String[]>();  // {name, return type, parameter types}

    char numericType() {
        if (!has("floats")) return one(new Character[] {'I', 'I', 'J', 'C', 'B', 'S'});
        return one(new Character[] {'I', 'I', 'I', 'J', 'J', 'F', 'D', 'C', 'B', 'S'});
    }

    String var(char t) {
        List<String> a = scope.vars[t];
        List<String> b = scope.readOnly[t];
        int n = a.size() + b.size();
        if (n == 0) return null;
        int i = pick(n);
        return i < a.size() ? a.get(i) : b.get(i - a.size());
    }

    String javaType(char t) {
        switch (t) {
            case 'I': return "int";
            case 'J': return "long";
            case 'F': return "float";
            case 'D': return "double";
            case 'C': return "char";
            case 'B': return "byte";
            case 'S': return "short";
            case 'Z': return "boolean";
            default: throw new IllegalArgumentException("type " + t);
        }
    }

    // ---------------------------------------------------------------- expressions

    String expr(char t, int depth) {
        if (depth <= 0 || chance(25)) {
            String v = chance(75) ? var(t) : null;
            if (v == null && chance(30)) v = field(t);
            return v != null ? v : literal(t);
        }
        switch (t) {
            case 'I': return intExpr(depth - 1);
            case 'J': return longExpr(depth - 1);
            case 'F': return floatExpr(depth - 1);
            case 'D': return doubleExpr(depth - 1);
            case 'C': return chance(50) ? "(char) (" + expr('I', depth - 1) + ")" : element('C', depth - 1);
            case 'B': return chance(50) ? "(byte) (" + expr(numericType(), depth - 1) + ")" : element('B', depth - 1);
            case 'S': return chance(50) ? "(short) (" + expr(numericType(), depth - 1) + ")" : element('S', depth - 1);
            case 'Z': return cond(depth - 1);
            default: throw new IllegalArgumentException("type " + t);
        }
    }

    String field(char t) {
        if (t == 'Z') return null;
        String s = "s" + t;
        if (!scope.isStatic && chance(50)) return "this.f" + t;
        if ((t == 'J' || t == 'D') && !has("wideStatics")) return scope.isStatic ? null : "this.f" + t;
        return s;
    }

    String element(char t, int depth) {
        if (simple) return "(" + javaType(t) + ") " + (t == 'F' || t == 'D' ? "2" : "7");
        String index = chance(85) ? "(" + expr('I', depth) + ") & 7" : expr('I', depth);
        return "a" + t + "[" + index + "]";
    }

    String divisorConstant(boolean isLong) {
        String[] common = isLong
            ? new String[] {"1L", "(-1L)", "2L", "3L", "7L", "8L", "1024L", "(-8L)", "0x7fffffffffffffffL", "0x100000000L", "0L"}
            : new String[] {"1", "(-1)", "2", "3", "7", "8", "16", "1024", "(-8)", "0x7fffffff", "65536", "0"};
        if (has("divMinConst") && chance(10)) return isLong ? "0x8000000000000000L" : "0x80000000";
        return one(common);
    }

    String intExpr(int d) {
        switch (pick(16)) {
            case 0: case 1: return "(" + expr('I', d) + " " + one(new String[] {"+", "-", "*"}) + " " + expr('I', d) + ")";
            case 2: return "(" + expr('I', d) + " " + one(new String[] {"&", "|", "^"}) + " " + expr('I', d) + ")";
            case 3: return "(" + expr('I', d) + " " + one(new String[] {"<<", ">>", ">>>"}) + " "
                + (chance(50) ? Integer.toString(pick(70)) : expr('I', d)) + ")";
            case 4: return "(" + expr('I', d) + " " + one(new String[] {"/", "%"}) + " "
                + (chance(50) ? divisorConstant(false) : expr('I', d)) + ")";
            case 5: return "(" + one(new String[] {"-", "~"}) + expr('I', d) + ")";
            case 6: {
                char from = numericType();
                return "((int) " + expr(from, d) + ")";
            }
            case 7: return "(" + cond(d) + " ? " + expr('I', d) + " : " + expr('I', d) + ")";
            case 8: return element(one(new Character[] {'I', 'C', 'B', 'S'}), d);
            case 9: return call('I', d);
            case 10: return simple ? "(" + expr('I', d) + " - 3)" : "o.f(" + expr('I', d) + ")";
            case 11: return "(" + expr('J', d) + " " + one(new String[] {"<", ">", "==", "!="}) + " " + expr('J', d) + " ? 1 : 0)";
            case 12: return has("strings") && !simple ? stringInt(d) : "(" + expr('I', d) + " >> 1)";
            case 13: return simple ? "(" + expr('I', d) + " + 11)" : "(" + lvalueInt() + ")";
            case 14: return "sI";
            default: return "(" + expr('C', d) + " + " + expr('B', d) + " - " + expr('S', d) + ")";
        }
    }

    String lvalueInt() {
        String v = one(scope.vars['I']);
        return one(new String[] {v + "++", "++" + v, v + "--", "--" + v, v + " += " + expr('I', 1), v + " <<= 3"});
    }

    String stringInt(int d) {
        switch (pick(7)) {
            case 0: return "sb.length()";
            case 1: return "String.valueOf(" + expr('I', d) + ").length()";
            case 2: return "Integer.toString(" + expr('I', d) + ", " + (2 + pick(35)) + ").hashCode()";
            case 3: return "Long.toString(" + expr('J', d) + ", " + (2 + pick(35)) + ").hashCode()";
            case 4: return "Integer." + one(new String[] {"toHexString", "toOctalString", "toBinaryString"}) + "(" + expr('I', d) + ").hashCode()";
            case 5: return "(\"\" + " + expr('I', d) + " + '/' + " + expr('J', d) + " + " + expr('C', d) + ").hashCode()";
            default: return "str.indexOf(" + expr('C', d) + ")";
        }
    }

    String longExpr(int d) {
        switch (pick(11)) {
            case 0: case 1: return "(" + expr('J', d) + " " + one(new String[] {"+", "-", "*"}) + " " + expr('J', d) + ")";
            case 2: return "(" + expr('J', d) + " " + one(new String[] {"&", "|", "^"}) + " " + expr('J', d) + ")";
            case 3: return "(" + expr('J', d) + " " + one(new String[] {"<<", ">>", ">>>"}) + " "
                + (chance(50) ? Integer.toString(pick(140)) : expr('I', d)) + ")";
            case 4: return "(" + expr('J', d) + " " + one(new String[] {"/", "%"}) + " "
                + (chance(50) ? divisorConstant(true) : expr('J', d)) + ")";
            case 5: return "(" + one(new String[] {"-", "~"}) + expr('J', d) + ")";
            case 6: return "((long) " + expr(numericType(), d) + ")";
            case 7: return "(" + cond(d) + " ? " + expr('J', d) + " : " + expr('J', d) + ")";
            case 8: return element('J', d);
            case 9: return call('J', d);
            default: return simple ? "(" + expr('J', d) + " + 5L)" : "o.g(" + expr('J', d) + ")";
        }
    }

    String floatExpr(int d) {
        switch (pick(7)) {
            case 0: case 1: return "(" + expr('F', d) + " " + one(new String[] {"+", "-", "*", "/", "%"}) + " " + expr('F', d) + ")";
            case 2: return "(-" + expr('F', d) + ")";
            case 3: return "((float) " + expr(numericType(), d) + ")";
            case 4: return "(" + cond(d) + " ? " + expr('F', d) + " : " + expr('F', d) + ")";
            case 5: return element('F', d);
            default: return call('F', d);
        }
    }

    String doubleExpr(int d) {
        String[] ops = has("doubleAddSub") ? new String[] {"+", "-", "*", "/", "%"} : new String[] {"*", "/", "%"};
        switch (pick(7)) {
            case 0: case 1: return "(" + expr('D', d) + " " + one(ops) + " " + expr('D', d) + ")";
            case 2: return "(-" + expr('D', d) + ")";
            case 3: return "((double) " + expr(numericType(), d) + ")";
            case 4: return "(" + cond(d) + " ? " + expr('D', d) + " : " + expr('D', d) + ")";
            case 5: return element('D', d);
            default: return call('D', d);
        }
    }

    String cond(int d) {
        if (d <= 0) {
            String v = var('Z');
            if (v != null && chance(50)) return v;
            return "(" + expr('I', 0) + " " + one(new String[] {"<", ">", "<=", ">=", "==", "!="}) + " " + expr('I', 0) + ")";
        }
        switch (pick(7)) {
            case 0: case 1: case 2: {
                char t = one(new Character[] {'I', 'I', 'J', 'F', 'D', 'C', 'B'});
                if (!has("floats") && (t == 'F' || t == 'D')) t = 'I';
                return "(" + expr(t, d) + " " + one(new String[] {"<", ">", "<=", ">=", "==", "!="}) + " " + expr(t, d) + ")";
            }
            case 3: return "(" + cond(d - 1) + " " + one(new String[] {"&&", "||", "&", "|", "^"}) + " " + cond(d - 1) + ")";
            case 4: return "!" + cond(d - 1);
            case 5: if (simple) return cond(d - 1);
                return "(o instanceof " + one(new String[] {"A", "B", "C", "FzI"}) + ")";
            default: return "((" + expr('I', d) + " & " + (1 << pick(31)) + ") != 0)";
        }
    }

    String call(char t, int d) {
        List<String[]> fit = new ArrayList<String[]>();
        for (String[] h : helpers) if (h[1].charAt(0) == t) fit.add(h);
        if (fit.isEmpty()) return literal(t);
        String[] h = one(fit);
        StringBuilder s = new StringBuilder(h[0]).append('(');
        for (int i = 0; i < h[2].length(); i++) {
            if (i > 0) s.append(", ");
            s.append(expr(h[2].charAt(i), d));
        }
        return s.append(')').toString();
    }

    // Turns a value into a long for the checksum.
    String asLong(char t, String e) {
        switch (t) {
            case 'F': return "FzLib.fb(" + e + ")";
            case 'D': return "FzLib.db(" + e + ")";
            case 'Z': return "(" + e + " ? 1 : 2)";
            default: return "(" + e + ")";
        }
    }

    void mix(char t, String e) {
        line("h = h * 31 + " + asLong(t, e) + ";");
    }

    // ---------------------------------------------------------------- statements

    void statements(int n) {
        for (int i = 0; i < n; i++) statement();
    }

    void statement() {
        int d = scope.depth;
        int k = pick(d > 2 ? 12 : 36);
        switch (k) {
            case 0: case 1: case 2: case 3: {
                char t = numericType();
                List<String> vs = scope.vars[t];
                if (vs.isEmpty()) { mix(t, expr(t, 3)); return; }
                String v = one(vs);
                if (chance(25) && t != 'F' && t != 'D') {
                    String op = one(new String[] {"+=", "-=", "*=", "&=", "|=", "^=", "<<=", ">>=", ">>>=", "/=", "%="});
                    line(v + " " + op + " " + expr(op.indexOf('<') >= 0 || op.indexOf('>') >= 0 ? 'I' : one(new Character[] {'I', 'J', t}), 3) + ";");
                } else if (chance(10)) {
                    line(v + one(new String[] {"++;", "--;"}));
                } else {
                    line(v + " = " + expr(t, 3) + ";");
                }
                mix(t, v);
                return;
            }
            case 4: case 5: {
                char t = chance(30) ? 'Z' : numericType();
                mix(t, expr(t, 4));
                return;
            }
            case 6: {
                char t = numericType();
                String f = field(t);
                if (f == null) f = field(t = 'I');
                line(f + " = " + expr(t, 3) + ";");
                mix(t, f);
                return;
            }
            case 7: {
                char t = numericType();
                line(element(t, 2) + " = " + expr(t, 3) + ";");
                mix(t, element(t, 1));
                return;
            }
            case 8: {
                if (chance(50)) {
                    String v = one(scope.vars['Z']);
                    line(v + " = " + cond(3) + ";");
                    mix('Z', v);
                } else {
                    line("o = " + newObject(false) + ";");
                    mix('I', "o.f(" + expr('I', 2) + ")");
                }
                return;
            }
            case 9: {
                if (has("strings")) stringStatement();
                else mix('I', expr('I', 3));
                return;
            }
            case 10: case 11: {
                line("h = h * 31 + thr(" + expr('I', 2) + ", " + pick(4) + ");");
                return;
            }
            case 12: case 13: case 14: ifStatement(); return;
            case 15: case 16: loop(); return;
            case 17: case 18: switchStatement(); return;
            case 19: case 20: tryStatement(); return;
            case 21: {
                if (has("sync")) {
                    open("synchronized (" + (scope.isStatic ? one(new String[] {"o", "aI", "sb"}) : one(new String[] {"this", "o", "aI"})) + ")");
                    nested(1 + pick(3));
                    close();
                } else {
                    ifStatement();
                }
                return;
            }
            case 22: {
                if (scope.loops > 0 && !scope.inSwitch) {
                    line("if (" + cond(2) + ") " + one(new String[] {"break;", "continue;"}));
                } else {
                    line("if (" + cond(2) + ") return " + expr('J', 2) + ";");
                }
                return;
            }
            case 23: arrayStatement(); return;
            case 26: case 27:
                if (has("manyArgs")) manyArguments();
                else mix('J', "ao.g(" + expr('J', 2) + ")");
                return;
            case 28: labeledLoops(); return;
            case 29: objectArrays(); return;
            case 30: {
                // compound assignments on array elements
                char t = one(new Character[] {'I', 'J', 'C', 'B', 'S'});
                String e = "a" + t + "[" + expr('I', 1) + " & 7]";
                String op = one(new String[] {"+=", "-=", "*=", "<<=", ">>>=", "^=", "/=", "%="});
                if (chance(25)) line(e + one(new String[] {"++;", "--;"}));
                else line(e + " " + op + " " + expr(op.indexOf('<') >= 0 || op.indexOf('>') >= 0 ? 'I' : t, 2) + ";");
                mix(t, e);
                return;
            }
            case 31: {
                if (chance(20)) {
                    line("if (" + cond(1) + ") " + one(new String[] {"o = null;", "aI = null;", "sb = null;", "ao = null;"}));
                } else {
                    line("h = h * 31 + Init" + pick(2) + ".v" + ";");
                }
                return;
            }
            case 32: {
                line("h = h * 31 + rec(" + expr('I', 1) + " & 63, " + expr('J', 1) + ");");
                return;
            }
            case 33: {
                line("Object x" + scope.counters + " = " + one(new String[] {"aI", "aJ", "o", "str", "aC", "ao", "sb"}) + ";");
                String x = "x" + scope.counters++;
                line("h = h * 31 + (" + x + " instanceof " + one(new String[] {"int[]", "long[]", "Object[]", "A[]", "A", "FzI", "String", "char[]"}) + " ? 3 : 5);");
                line("h = h * 31 + " + one(new String[] {"((int[]) " + x + ").length", "((A) " + x + ").k", "((String) " + x + ").length()",
                    "((FzI[]) " + x + ").length", "((char[]) " + x + ")[0]"}) + ";");
                return;
            }
            case 34: {
                if (has("strings")) {
                    line("str = " + one(new String[] {"str.concat(String.valueOf(" + expr('I', 1) + "))", "str.substring(" + expr('I', 1) + " & 7)",
                        "str.replace('a', " + expr('C', 1) + ")", "String.valueOf(aC)", "new String(aC, 1, " + expr('I', 1) + " & 7)",
                        "str.trim()", "str.toUpperCase()", "str.substring(1, " + expr('I', 1) + " & 7)"}) + ";");
                    mix('I', one(new String[] {"str.hashCode()", "str.compareTo(sb.toString())", "(str.equals(\"abc\") ? 1 : 0)",
                        "str.indexOf(\"b\")", "str.lastIndexOf('0')", "(str.startsWith(\"x\") ? 1 : 0)"}));
                    line("if (str.length() > 100) str = str.substring(50);");
                } else {
                    mix('J', expr('J', 3));
                }
                return;
            }
            case 35: {
                line("ao = " + one(new String[] {"new A(" + expr('I', 1) + ")", "new B(" + expr('I', 1) + ")"}) + ";");
                mix('J', "ao.g(" + expr('J', 1) + ") + ao.k");
                return;
            }
            case 24: {
                String a = "a" + one(new Character[] {'I', 'J', 'C', 'B'});
                line("h = h * 31 + " + one(new String[] {"((A) o).k", "((B) o).f(3)", "((FzI) o).f(5)", "((C) o).g(7L)"}) + ";");
                mix('I', a + ".length");
                return;
            }
            default: {
                char t = numericType();
                String v = one(scope.vars[t]);
                if (v == null) return;
                line(v + " = " + call(t, 2) + ";");
                mix(t, v);
            }
        }
    }

    void nested(int n) {
        scope.depth++;
        statements(n);
        scope.depth--;
    }

    String newObject(boolean literal) {
        switch (pick(3)) {
            case 0: return "new A(" + (literal ? randomInt() : expr('I', 1)) + ")";
            case 1: return "new B(" + (literal ? randomInt() : expr('I', 1)) + ")";
            default: return "new C(" + (literal ? randomLong() : expr('J', 1)) + ")";
        }
    }

    // A virtual call with arguments of every size, some longs landing on odd words.
    void manyArguments() {
        StringBuilder s = new StringBuilder(chance(70) ? "ao" : "((A) o)").append(".many(");
        String types = "IJIJFDCJ";
        for (int i = 0; i < types.length(); i++) {
            if (i > 0) s.append(", ");
            s.append(expr(types.charAt(i), 1));
        }
        line("h = h * 31 + " + s + ");");
    }

    void labeledLoops() {
        String outer = "l" + scope.counters;
        String i = "k" + scope.counters++;
        String j = "k" + scope.counters++;
        line(outer + ":");
        open("for (int " + i + " = 0; " + i + " < " + (1 + pick(5)) + "; " + i + "++)");
        open("for (int " + j + " = " + pick(4) + "; " + j + " >= 0; " + j + "--)");
        scope.readOnly['I'].add(i);
        scope.readOnly['I'].add(j);
        line("h = h * 31 + " + i + " * 7 + " + j + ";");
        line("if (" + cond(1) + ") " + one(new String[] {"break " + outer, "continue " + outer, "break", "continue"}) + ";");
        scope.loops++;
        boolean saved = scope.inSwitch;
        scope.inSwitch = false;
        nested(1 + pick(2));
        scope.inSwitch = saved;
        scope.loops--;
        scope.readOnly['I'].remove(i);
        scope.readOnly['I'].remove(j);
        close();
        close();
    }

    // Arrays of references: stores checked against the element class.
    void objectArrays() {
        String a = "r" + scope.counters++;
        line("Object[] " + a + " = new " + one(new String[] {"Object", "A", "B", "FzI", "String"}) + "[" + (1 + pick(4)) + "];");
        line(a + "[" + expr('I', 1) + " & 3] = " + one(new String[] {"o", "ao", "str", "null", "new B(2)", "new C(1L)"}) + ";");
        line("h = h * 31 + (" + a + "[0] == null ? 1 : 2) + " + a + ".length;");
    }

    void ifStatement() {
        open("if (" + cond(3) + ")");
        nested(1 + pick(3));
        if (chance(50)) {
            indent--;
            open("} else");
            nested(1 + pick(2));
        }
        close();
    }

    void loop() {
        String k = "k" + scope.counters++;
        int count = pick(6) + (chance(10) ? 20 : 0);
        int kind = pick(3);
        switch (kind) {
            case 0:
                open("for (int " + k + " = 0; " + k + " < " + count + "; " + k + "++)");
                break;
            case 1:
                line("int " + k + " = " + count + ";");
                open("while (" + k + "-- > 0)");
                break;
            default:
                line("int " + k + " = " + count + ";");
                open("do");
                break;
        }
        boolean doLoop = kind == 2;
        scope.readOnly['I'].add(k);
        scope.loops++;
        boolean saved = scope.inSwitch;
        scope.inSwitch = false;
        nested(1 + pick(4));
        scope.inSwitch = saved;
        scope.loops--;
        scope.readOnly['I'].remove(k);
        if (doLoop) close(" while (--" + k + " > 0);");
        else close();
    }

    void switchStatement() {
        char t = one(new Character[] {'I', 'I', 'I', 'C', 'B', 'S'});
        boolean table = chance(50);
        int base = table ? one(new Integer[] {0, -3, 1, 100, 0x7ffffffc, 0x80000000}) : 0;
        if (t != 'I') base = table ? pick(20) : 0;
        Set<Integer> labels = new HashSet<Integer>();
        int n = 1 + pick(7);
        for (int i = 0; i < n; i++) {
            int v;
            if (table) {
                v = base + i;
            } else if (t == 'I') {
                v = chance(30) ? INTS[pick(INTS.length)] : r.nextInt(2000) - 1000;
            } else {
                v = pick(200) - (t == 'C' ? 0 : 100);
            }
            labels.add(v);
        }
        String selector = t == 'I' && table && chance(50) ? "(" + expr('I', 2) + ") & 7" : expr(t, 2);
        if (t == 'I' && table && selector.endsWith("& 7")) {
            selector = "((" + selector + ") + " + intLit(base) + ")";
        }
        if (t == 'I') selector = "(int) (" + selector + ")";  // a byte or char expression would narrow the labels
        open("switch (" + selector + ")");
        boolean saved = scope.inSwitch;
        scope.inSwitch = true;
        Integer[] sorted = labels.toArray(new Integer[0]);
        Arrays.sort(sorted);
        for (Integer v : sorted) {
            line("case " + (t == 'C' ? "(char) " + v : intLit(v)) + ":");
            indent++;
            line("h = h * 31 + " + (v & 0xffff) + ";");
            nested(pick(2));
            if (chance(75)) line("break;");
            indent--;
        }
        if (chance(70)) {
            line("default:");
            indent++;
            line("h = h * 17 + 1;");
            nested(pick(2));
            indent--;
        }
        scope.inSwitch = saved;
        close();
    }

    void tryStatement() {
        open("try");
        nested(1 + pick(3));
        String[] kinds = {"ArithmeticException", "ArrayIndexOutOfBoundsException", "FzE", "ClassCastException",
            "NegativeArraySizeException", "RuntimeException", "IndexOutOfBoundsException", "NullPointerException"};
        int n = pick(3);
        Set<String> used = new HashSet<String>();
        for (int i = 0; i < n; i++) {
            String kind = one(kinds);
            // a catch of a subclass after its superclass does not compile
            if (used.contains(kind) || used.contains("RuntimeException")) continue;
            if (kind.equals("ArrayIndexOutOfBoundsException") && used.contains("IndexOutOfBoundsException")) continue;
            used.add(kind);
            indent--;
            open("} catch (" + kind + " e" + scope.depth + ")");
            line("h = h * 31 + FzLib.code(e" + scope.depth + ");");
            nested(pick(2));
        }
        if (used.isEmpty() || chance(30)) {
            indent--;
            open("} finally");
            line("h = h * 7 + 3;");
            if (used.isEmpty() && chance(50)) nested(1);
        }
        close();
    }

    void arrayStatement() {
        switch (pick(5)) {
            case 0: {
                char t = numericType();
                line("a" + t + " = new " + javaType(t) + "[(" + expr('I', 2) + ") % 12];");
                mix('I', "a" + t + ".length");
                return;
            }
            case 1:
                line("System.arraycopy(aI, " + expr('I', 1) + " & 3, aI, " + expr('I', 1) + " & 3, " + pick(5) + ");");
                mix('I', "aI[" + pick(8) + "]");
                return;
            case 2:
                if (has("multiArray")) {
                    int dims = 2 + pick(2);
                    String t = javaType(numericType());
                    StringBuilder s = new StringBuilder("new " + t);
                    for (int i = 0; i < dims; i++) s.append("[(" + expr('I', 1) + ") & 3]");
                    String brackets = dims == 2 ? "[][]" : "[][][]";
                    line("{");
                    indent++;
                    line(t + brackets + " m = " + s + ";");
                    line("h = h * 31 + m.length + (m.length > 0 ? m[0].length * 7 : 0);");
                    if (dims == 3) line("if (m.length > 0 && m[0].length > 0) h += m[0][0].length;");
                    close();
                    return;
                }
                mix('I', element('I', 2));
                return;
            case 3: {
                String v = one(scope.vars['I']);
                line(v + " = aI[" + expr('I', 2) + "];");
                mix('I', v);
                return;
            }
            default: {
                line("h = h * 31 + aC.length;");
                line("aI[" + expr('I', 1) + " & 7] += aB[" + expr('I', 1) + " & 7];");
                mix('I', "aI[" + pick(8) + "]");
            }
        }
    }

    void stringStatement() {
        switch (pick(6)) {
            case 0: line("sb.append(" + expr(one(new Character[] {'I', 'J', 'C', 'Z'}), 2) + ");"); break;
            case 1: line("sb.insert(" + "sb.length() / 2, " + expr(one(new Character[] {'I', 'J', 'C'}), 2) + ");"); break;
            case 2: line("sb.reverse();"); break;
            case 3: line("if (sb.length() > 40) sb.setLength(" + pick(20) + ");"); break;
            case 4: line("str = str.substring(" + pick(3) + ") + " + expr('I', 2) + ";"); break;
            default: line("str = sb.toString();"); break;
        }
        line("if (sb.length() > 200) sb.setLength(10);");
        line("if (str.length() > 100) str = str.substring(50);");
        mix('I', "sb.toString().hashCode() + str.hashCode()");
    }

    // ---------------------------------------------------------------- methods and classes

    static final String PARAM_TYPES = "IIJJFDCBSZ";

    String signature(String name, String types, boolean isStatic, String ret) {
        StringBuilder s = new StringBuilder(isStatic ? "static " : "").append(ret).append(' ').append(name).append('(');
        for (int i = 0; i < types.length(); i++) {
            if (i > 0) s.append(", ");
            s.append(javaType(types.charAt(i))).append(" p").append(i);
        }
        return s.append(')').toString();
    }

    String randomParams(int max) {
        StringBuilder s = new StringBuilder();
        int n = pick(max + 1);
        for (int i = 0; i < n; i++) {
            char t = PARAM_TYPES.charAt(pick(PARAM_TYPES.length()));
            if (!has("floats") && (t == 'F' || t == 'D')) t = 'J';
            s.append(t);
        }
        return s.toString();
    }

    void helper(int index) {
        char ret = numericType();
        if (ret == 'C' || ret == 'B' || ret == 'S') ret = 'I';
        String types = randomParams(chance(20) && has("manyArgs") ? 9 : 4);
        String name = "h" + index;
        scope = new Scope();
        scope.isStatic = true;
        simple = true;
        for (int i = 0; i < types.length(); i++) scope.readOnly[types.charAt(i)].add("p" + i);
        open((chance(20) && has("sync") ? "synchronized " : "") + signature(name, types, true, javaType(ret)));
        String body = expr(ret, 3);
        if (chance(30) && helpers.size() > 0) body = "(" + javaType(ret) + ") (" + body + " + " + call(ret, 1) + ")";
        simple = false;
        line("return " + body + ";");
        close();
        helpers.add(new String[] {name, String.valueOf(ret), types});
    }

    void method(int index, boolean isStatic, String types) {
        scope = new Scope();
        scope.isStatic = isStatic;
        open(signature("m" + index, types, isStatic, "long"));
        for (int i = 0; i < types.length(); i++) scope.readOnly[types.charAt(i)].add("p" + i);
        for (char t : new char[] {'I', 'I', 'I', 'J', 'J', 'F', 'D', 'C', 'B', 'S', 'Z'}) {
            String v = "v" + t + scope.vars[t].size();
            scope.vars[t].add(v);
            String init = scope.readOnly[t].isEmpty() || chance(40) ? literal(t) : one(scope.readOnly[t]);
            line(javaType(t) + " " + v + " = " + init + ";");
        }
        for (char t : NUMERIC) {
            line(javaType(t) + "[] a" + t + " = new " + javaType(t) + "[8];");
        }
        line("for (int i = 0; i < 8; i++) { aI[i] = i * " + randomInt() + "; aJ[i] = i * " + randomLong()
            + "; aF[i] = i * " + randomFloat() + "; aD[i] = i * " + randomDouble()
            + "; aC[i] = (char) (i * 4099); aB[i] = (byte) (i * 37); aS[i] = (short) (i * 9001); }");
        line("FzI o = " + newObject(true) + ";");
        line("A ao = new " + one(new String[] {"A", "B"}) + "(" + randomInt() + ");");
        line("StringBuffer sb = new StringBuffer();");
        line("String str = \"" + one(new String[] {"", "abc", "Hello, world", "xyz0123456789"}) + "\";");
        line("long h = " + randomLong() + ";");
        int blocks = 2 + pick(6);
        for (int b = 0; b < blocks; b++) {
            open("try");
            scope.depth = 1;
            statements(1 + pick(4));
            scope.depth = 0;
            indent--;
            open("} catch (RuntimeException e)");
            line("h = h * 31 + FzLib.code(e);");
            close();
        }
        line("return h;");
        close();
    }

    void manyLocalsMethod(int index) {
        int count = 520 + pick(60);
        open("static long m" + index + "(long p0)");
        line("long v0 = p0;");
        for (int i = 1; i < count; i++) {
            String a = "v" + pick(i);
            line("long v" + i + " = " + a + " * " + (2 * pick(1000) + 1) + " + " + pick(1 << 20) + ";");
        }
        StringBuilder s = new StringBuilder("return v" + (count - 1));
        for (int i = 0; i < 10; i++) s.append(" ^ v").append(pick(count));
        line(s + ";");
        close();
    }

    String argument(char t) {
        return literal(t);
    }

    String generateClass(String name) {
        className = name;
        line("// Generated by tools/fuzz/Generate.java; each method prints its checksum.");
        open("public class " + name + " implements Runnable");
        for (char t : NUMERIC) {
            line("static " + javaType(t) + " s" + t + (has("clinit") && chance(50) ? " = " + literal(t) : "") + ";");
            line(javaType(t) + " f" + t + ";");
        }
        if (has("clinit")) {
            open("static");
            scope = new Scope();
            scope.isStatic = true;
            line("sI = " + randomInt() + " * 3;");
            line("sJ = sI + " + randomLong() + ";");
            close();
        }
        line("");
        // Classes for virtual, interface and checked calls.
        helpers.clear();
        scope = new Scope();
        scope.isStatic = true;
        scope.readOnly['I'].add("x");
        scope.readOnly['I'].add("k");
        open("static class A implements FzI");
        line("int k;");
        line("A(int k) { this.k = k; }");
        simple = true;
        line("public int f(int x) { return " + expr('I', 2) + "; }");
        simple = false;
        scope.readOnly['I'].remove("x");
        scope.readOnly['J'].add("y");
        line("public long g(long y) { return y * " + randomLong() + " + k; }");
        line("long many(int a, long b, int c, long d, float e, double f, char g, long i) { return a + b * 3 + c * 5 + d * 7 + (long) e * 11 + (long) f * 13 + g * 17 + i * 19 + k; }");
        close();
        open("static class B extends A");
        line("B(int k) { super(k + 1); }");
        line("public int f(int x) { return x * " + randomInt() + " - super.f(x ^ k); }");
        line("long many(int a, long b, int c, long d, float e, double f, char g, long i) { if (a == " + randomInt() + ") throw new FzE(c); return super.many(c, d, a, b, e * 2, f, g, i) ^ a; }");
        close();
        open("static class C implements FzI");
        line("long j;");
        line("C(long j) { this.j = j; }");
        line("public int f(int x) { return (int) (j >>> (x & 63)); }");
        line("public long g(long y) { if (y == 0) throw new FzE((int) j); return j / y; }");
        close();
        line("");
        for (int i = 0; i < 2; i++) {
            open("static class Init" + i);
            // Classes of the image are initialised at start-up, not at first
            // use: the value must not depend on when that happens.
            line("static int v = " + (i == 0 ? "Integer.toString(" + randomInt() + ").hashCode() * 3 + 1" : "Init0.v + " + randomInt()) + ";");
            close();
        }
        open("static long rec(int n, long acc)");
        line("if (n <= 0) return acc;");
        line("if (n == " + pick(64) + ") throw new FzE(n);");
        line("return rec(n - 1, acc * 31 + n) + " + (chance(50) ? "n" : "(acc >>> n)") + ";");
        close();
        open("static int thr(int x, int depth)");
        line("if (depth > 0) return thr(x * 3 + 1, depth - 1) + depth;");
        line("if ((x & 3) == 1) throw new FzE(x);");
        line("if ((x & 7) == 2) throw new ArithmeticException();");
        line("return 100 / (x & 15);");
        close();
        int helperCount = 2 + pick(4);
        for (int i = 0; i < helperCount; i++) helper(i);
        line("");
        int methods = methodCount;
        boolean[] isStatic = new boolean[methods];
        String[] types = new String[methods];
        boolean big = has("manyLocals") && chance(3);
        for (int i = 0; i < methods; i++) {
            if (big && i == methods - 1) {
                manyLocalsMethod(i);
                types[i] = "J";
                isStatic[i] = true;
                continue;
            }
            isStatic[i] = chance(60);
            types[i] = randomParams(5);
            method(i, isStatic[i], types[i]);
            line("");
        }
        open("public static void main(String[] args)");
        line("new " + name + "().run();");
        close();
        open("public void run()");
        for (int i = 0; i < methods; i++) {
            StringBuilder call = new StringBuilder("m" + i + "(");
            for (int j = 0; j < types[i].length(); j++) {
                if (j > 0) call.append(", ");
                call.append(argument(types[i].charAt(j)));
            }
            call.append(")");
            open("try");
            line("System.out.println(\"m" + i + " \" + " + call + ");");
            indent--;
            open("} catch (Throwable t)");
            line("System.out.println(\"m" + i + " threw \" + t.getClass().getName());");
            close();
        }
        close();
        close();
        return out.toString();
    }

    int methodCount = 6;

    // ---------------------------------------------------------------- the support classes

    static final String LIB =
        "// Shared by the generated classes: checksum codes and the bits of floats\n"
        + "// and doubles, computed with exact arithmetic only.\n"
        + "public class FzLib {\n"
        + "    public static int code(Throwable e) {\n"
        + "        if (e instanceof FzE) return 1000 + ((FzE) e).v;\n"
        + "        if (e instanceof ArithmeticException) return 1;\n"
        + "        if (e instanceof ArrayIndexOutOfBoundsException) return 2;\n"
        + "        if (e instanceof NegativeArraySizeException) return 3;\n"
        + "        if (e instanceof ClassCastException) return 4;\n"
        + "        if (e instanceof NullPointerException) return 5;\n"
        + "        if (e instanceof StringIndexOutOfBoundsException) return 6;\n"
        + "        return 7;\n"
        + "    }\n"
        + "\n"
        + "    public static int id(int x) {\n"
        + "        return x;\n"
        + "    }\n"
        + "\n"
        + "    public static long idl(long x) {\n"
        + "        return x;\n"
        + "    }\n"
        + "\n"
        + "    public static long db(double d) {\n"
        + "        if (d != d) return 0x7ff8000000000000L;\n"
        + "        long sign = 0;\n"
        + "        if (d < 0 || d == 0 && 1 / d < 0) {\n"
        + "            sign = 0x8000000000000000L;\n"
        + "            d = -d;\n"
        + "        }\n"
        + "        if (d == 0) return sign;\n"
        + "        if (d > 1.7976931348623157e308) return sign | 0x7ff0000000000000L;\n"
        + "        int e = 0;\n"
        + "        while (d >= 18446744073709551616.0) { d /= 18446744073709551616.0; e += 64; }\n"
        + "        while (d >= 2) { d /= 2; e++; }\n"
        + "        while (d < 5.421010862427522e-20) { d *= 18446744073709551616.0; e -= 64; }\n"
        + "        while (d < 1) { d *= 2; e--; }\n"
        + "        long m = (long) (d * 4503599627370496.0) - 4503599627370496L;\n"
        + "        if (e >= -1022) return sign | (long) (e + 1023) << 52 | m;\n"
        + "        return sign | (m | 1L << 52) >> (-1022 - e);\n"
        + "    }\n"
        + "\n"
        + "    public static int fb(float f) {\n"
        + "        if (f != f) return 0x7fc00000;\n"
        + "        long b = db(f);\n"
        + "        int sign = (int) (b >>> 32) & 0x80000000;\n"
        + "        int e = (int) (b >>> 52) & 0x7ff;\n"
        + "        long m = b & 0xfffffffffffffL;\n"
        + "        if (e == 0) return sign;\n"
        + "        if (e == 0x7ff) return sign | 0x7f800000;\n"
        + "        e -= 1023;\n"
        + "        if (e >= -126) return sign | (e + 127) << 23 | (int) (m >> 29);\n"
        + "        return sign | (int) ((m | 1L << 52) >> 29 >> (-126 - e));\n"
        + "    }\n"
        + "}\n";

    static final String EXCEPTION =
        "// The generated classes' own exception, carrying a value.\n"
        + "public class FzE extends RuntimeException {\n"
        + "    public final int v;\n"
        + "\n"
        + "    public FzE(int v) {\n"
        + "        this.v = v;\n"
        + "    }\n"
        + "}\n";

    static final String INTERFACE =
        "// Called through by the generated classes.\n"
        + "public interface FzI {\n"
        + "    int f(int x);\n"
        + "\n"
        + "    long g(long y);\n"
        + "}\n";

    static void write(File file, String text) throws IOException {
        FileWriter w = new FileWriter(file);
        try {
            w.write(text);
        } finally {
            w.close();
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length < 3) {
            System.err.println("usage: java Generate.java SEED COUNT OUTDIR [--methods N] [--without f1,f2] [--first I]");
            System.exit(2);
        }
        long seed = Long.parseLong(args[0]);
        int count = Integer.parseInt(args[1]);
        File dir = new File(args[2]);
        int methods = 6;
        int first = 0;
        Set<String> without = new HashSet<String>();
        for (int i = 3; i < args.length; i++) {
            if (args[i].equals("--methods")) {
                methods = Integer.parseInt(args[++i]);
            } else if (args[i].equals("--first")) {
                first = Integer.parseInt(args[++i]);
            } else if (args[i].equals("--without")) {
                for (String f : args[++i].split(",")) {
                    if (!Arrays.asList(FEATURES).contains(f)) {
                        System.err.println("Generate: unknown construct " + f + "; known: " + String.join(",", FEATURES));
                        System.exit(2);
                    }
                    without.add(f);
                }
            } else {
                System.err.println("Generate: unknown option " + args[i]);
                System.exit(2);
            }
        }
        dir.mkdirs();
        write(new File(dir, "FzLib.java"), LIB);
        write(new File(dir, "FzE.java"), EXCEPTION);
        write(new File(dir, "FzI.java"), INTERFACE);
        // The list of sources for ecj's @file argument.
        StringBuilder sources = new StringBuilder();
        for (String n : new String[] {"FzLib", "FzE", "FzI"}) {
            sources.append(new File(dir, n + ".java").getAbsolutePath()).append('\n');
        }
        for (int i = first; i < first + count; i++) {
            String name = "F" + seed + "_" + i;
            Generate g = new Generate(seed * 1000003L + i, without);
            g.methodCount = methods;
            File file = new File(dir, name + ".java");
            write(file, g.generateClass(name));
            sources.append(file.getAbsolutePath()).append('\n');
        }
        write(new File(dir, "sources.txt"), sources.toString());
    }
}
