package com.vylo.file;

// The "*" patterns of a directory listing, case-sensitive; a directory's
// name keeps its trailing "/". The filter becomes steps, each "expect" a
// literal at the position or "find" it at or after the position; a final
// "*" finds "anything", and a filter without one expects "nothing" more.
final class FileNameFilter {
    private static final int EXPECT = 0;
    private static final int FIND = 1;
    private static final String ANYTHING = null;
    private static final String NOTHING = "";

    private final String filter;
    private int[] operations;
    private String[] arguments;
    private int steps;

    FileNameFilter(String filter) {
        this.filter = filter;
        if (filter.indexOf('*') >= 0 && !filter.equals("*")) {
            compile(collapseStars(filter));
        }
    }

    private static String collapseStars(String text) {
        StringBuffer b = new StringBuffer(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c != '*' || b.length() == 0 || b.charAt(b.length() - 1) != '*') {
                b.append(c);
            }
        }
        return b.toString();
    }

    private void compile(String text) {
        operations = new int[text.length() + 1];
        arguments = new String[text.length() + 1];
        int i = 0;
        boolean afterStar = false;
        while (i < text.length()) {
            if (text.charAt(i) == '*') {
                afterStar = true;
                i++;
                continue;
            }
            int star = text.indexOf('*', i);
            int end = star < 0 ? text.length() : star;
            add(afterStar ? FIND : EXPECT, text.substring(i, end));
            afterStar = false;
            i = end;
        }
        if (afterStar) {
            add(FIND, ANYTHING);
        } else {
            add(EXPECT, NOTHING);
        }
    }

    private void add(int operation, String argument) {
        operations[steps] = operation;
        arguments[steps] = argument;
        steps++;
    }

    boolean matches(String name) {
        if (filter.equals("*")) {
            return true;
        }
        if (operations == null) {
            return name.equals(filter);
        }
        int p = 0;
        for (int s = 0; s < steps; s++) {
            String argument = arguments[s];
            if (operations[s] == FIND) {
                if (argument == ANYTHING) {
                    return true;
                }
                int at = name.indexOf(argument, p);
                if (at < 0) {
                    return false;
                }
                p = at + argument.length();
            } else if (argument == NOTHING) {
                // The last literal found too early may still end the name.
                return p == name.length() || s > 0 && name.endsWith(arguments[s - 1]);
            } else {
                if (!name.startsWith(argument, p)) {
                    return false;
                }
                p += argument.length();
            }
        }
        return true;
    }
}
