package com.vylo.util;

// The order a list sort follows: positive when a comes after b.
public interface Comparer {
    int compare(Object a, Object b);
}
