package com.vylo.zip;

// What every archive member has: a name, a size, where its record starts,
// and whether the suite compiler has taken it as a class.
public class ArchiveEntry {
    public String name;
    public int size;
    public int localHeaderOffset;
    public boolean processed;

    protected ArchiveEntry(String name, int size, int localHeaderOffset) {
        this.name = name;
        this.size = size;
        this.localHeaderOffset = localHeaderOffset;
    }
}
