package com.vylo.media;

// One text a format parser found in the content. Kinds 0-3 have fixed
// names; kind 4 carries its own key.
public final class MetadataItem {
    public static final int AUTHOR = 0;
    public static final int DATE = 1;
    public static final int COPYRIGHT = 2;
    public static final int TITLE = 3;
    public static final int KEYED = 4;

    private static final String[] NAMES = {"author", "date", "copyright", "title"};

    public final int kind;
    public final String key;
    public final String value;

    public MetadataItem(int kind, String key, String value) {
        this.kind = kind;
        this.key = key;
        this.value = value;
    }

    public String name() {
        return kind >= AUTHOR && kind <= TITLE ? NAMES[kind] : key;
    }

    public String toString() {
        return name() + ": '" + value + "'";
    }
}
