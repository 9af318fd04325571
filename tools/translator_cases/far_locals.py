#!/usr/bin/env python3
# Writes tests/java/fixtures/translate/FarLocals.java: a method with about
# 1,500 local slots (ints, longs, doubles and references, most of them far
# beyond the 4 KB that an offset from sp reaches), run by the translator's
# case table. Straight-line code: no branch, so no stack-map frame lists
# all those locals. Run from the repository root; the output is checked in.
import sys

COUNT = 1200  # declarations: 300 of each kind, 1,500 slots with the wide ones

out = []
w = out.append
w("// Written by tools/translator_cases/far_locals.py; do not edit.")
w("package fixtures.translate;")
w("")
w("class FarLocals {")
w("    static int mix(int a, int b, int c, int d, int e, int f) {")
w("        int i0 = a + f; long l0 = b * 3L; double d0 = c * 0.5; int[] r0 = new int[] { d };")
for k in range(1, COUNT // 4):
    p = k - 1
    r = f"new int[] {{ i{k} }}" if k % 10 == 0 else f"r{p}"
    w(f"        int i{k} = i{p} * 31 + {k} ^ e; long l{k} = l{p} * 7 + i{k}; "
      f"double d{k} = d{p} * 0.75 + i{p % 50}; int[] r{k} = {r};")
last = COUNT // 4 - 1
w("        int t = 0;")
# Reads back across the whole range, and stores into far locals while
# several values wait in registers.
for k in range(0, COUNT // 4, 23):
    w(f"        t += i{k} + (int) (l{k} >>> 17) + (int) d{k} + r{k}[0];")
    w(f"        i{k} += 1000;")
    w(f"        t ^= i{k} * (a * b + (c * d + (e * f + (a * c + (b * d + (i{last - k} = t * e))))));")
    # Six products in scratch registers, then a far store of a local held in
    # a callee-saved register: no scratch register is left to address it.
    w(f"        t += i0 * 3 + (i0 * 5 + (i0 * 9 + (i0 * 17 + (i0 * 33 + (i0 * 65 + (i{last - 1 - k // 23} = i0))))));")
w(f"        t += i{last} + (int) l{last} + (int) (d{last} * 8) + r{last}.length + a + b + c + d + e + f;")
w("        return t;")
w("    }")
w("}")
sys.stdout.write("\n".join(out) + "\n")
