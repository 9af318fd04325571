package com.vylo.ams;

import java.util.Vector;

// The manager's list order (SuiteEntry.compare). A merge sort: lists of
// thousands of entries, often already in order, take n log n compares.
final class ListOrder {
    private ListOrder() {
    }

    static SuiteEntry[] sorted(Vector shown) {
        SuiteEntry[] a = new SuiteEntry[shown.size()];
        shown.copyInto(a);
        if (a.length > 1) {
            sort(a, new SuiteEntry[a.length], 0, a.length);
        }
        return a;
    }

    // Sorts a[from, to) using scratch of the same length.
    private static void sort(SuiteEntry[] a, SuiteEntry[] scratch, int from, int to) {
        if (to - from < 2) {
            return;
        }
        int middle = (from + to) >>> 1;
        sort(a, scratch, from, middle);
        sort(a, scratch, middle, to);
        if (SuiteEntry.compare(a[middle - 1], a[middle]) <= 0) {
            return;
        }
        System.arraycopy(a, from, scratch, from, to - from);
        int left = from;
        int right = middle;
        for (int i = from; i < to; i++) {
            if (right >= to || left < middle && SuiteEntry.compare(scratch[left], scratch[right]) <= 0) {
                a[i] = scratch[left++];
            } else {
                a[i] = scratch[right++];
            }
        }
    }
}
