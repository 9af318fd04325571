package com.vylo.util;

// In-place quicksort with the last element as pivot, moved through a hole.
// Only the smaller side is sorted by a nested call and the larger one by the
// loop, so the depth stays logarithmic even for sorted input, which would
// otherwise nest once per element on a small thread stack. Not stable.
public final class Sort {
    private Sort() {
    }

    public static void sort(int[] a) {
        quicksort(a, 0, a.length - 1);
    }

    public static void quicksort(int[] a, int from, int to) {
        int lo = from;
        int hi = to;
        while (lo < hi) {
            int pivot = a[hi];
            int i = lo;
            int j = hi;
            while (i < j) {
                while (i < j && a[i] <= pivot) {
                    i++;
                }
                a[j] = a[i];
                while (i < j && a[j] >= pivot) {
                    j--;
                }
                a[i] = a[j];
            }
            a[i] = pivot;
            if (i - lo < hi - i) {
                quicksort(a, lo, i - 1);
                lo = i + 1;
            } else {
                quicksort(a, i + 1, hi);
                hi = i - 1;
            }
        }
    }

    public static void sort(ObjectList list, Comparer comparer) {
        quicksort(list, 0, list.size() - 1, comparer);
    }

    public static void quicksort(ObjectList list, int from, int to, Comparer comparer) {
        int lo = from;
        int hi = to;
        while (lo < hi) {
            Object pivot = list.elementAt(hi);
            int i = lo;
            int j = hi;
            while (i < j) {
                while (i < j && comparer.compare(list.elementAt(i), pivot) <= 0) {
                    i++;
                }
                list.setElementAt(list.elementAt(i), j);
                while (i < j && comparer.compare(pivot, list.elementAt(j)) <= 0) {
                    j--;
                }
                list.setElementAt(list.elementAt(j), i);
            }
            list.setElementAt(pivot, i);
            if (i - lo < hi - i) {
                quicksort(list, lo, i - 1, comparer);
                lo = i + 1;
            } else {
                quicksort(list, i + 1, hi, comparer);
                hi = i - 1;
            }
        }
    }
}
