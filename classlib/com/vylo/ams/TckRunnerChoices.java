package com.vylo.ams;

import java.util.Vector;

import com.vylo.util.ObjectList;

// The harness URLs and protection domains the test runner offers, and the
// pair it starts with: from its properties and from its settings file,
// whose text lists a URL a line and the domains on one "domains:" line.
public final class TckRunnerChoices {
    // Where a harness on this machine serves its suites.
    public static final String DEFAULT_URL = "http://127.0.0.1:8000/test/getNextApp.jad";
    private static final String DOMAINS_PREFIX = "domains:";

    public String url;
    public String domain;
    public ObjectList urls = new ObjectList(10, 10);
    public ObjectList domains = new ObjectList(10, 10);

    // "TCKRunnerMIDP.promptForDomain": its items replace the domains.
    public void setDomainChoices(String property) {
        if (property == null) {
            return;
        }
        domains.removeAllElements();
        Vector items = pieces(property, ',');
        for (int i = 0; i < items.size(); i++) {
            domains.addElement(items.elementAt(i));
        }
    }

    // "TCKRunnerMIDP.URL" (null when unset): "url[@domain]" parts, taken
    // last to first so that the first part ends as the chosen pair.
    public void takeUrlProperty(String property) {
        if (property == null) {
            url = DEFAULT_URL;
            urls.addElement(url);
            if (domain == null && !domains.isEmpty()) {
                domain = (String) domains.elementAt(0);
            }
            return;
        }
        Vector parts = pieces(property, ',');
        for (int i = parts.size() - 1; i >= 0; i--) {
            String part = (String) parts.elementAt(i);
            int at = part.indexOf('@');
            if (at >= 1) {
                domains.addElement(part.substring(at + 1));
                urls.addElement(part.substring(0, at));
            } else {
                urls.addElement(part);
            }
        }
        if (domain == null && !domains.isEmpty()) {
            domain = (String) domains.elementAt(domains.size() - 1);
        }
        if (!urls.isEmpty()) {
            url = (String) urls.elementAt(urls.size() - 1);
        }
    }

    // Adds the choices of a settings file's text.
    public void read(String text) {
        Vector lines = pieces(text, '\n');
        for (int i = 0; i < lines.size(); i++) {
            String line = (String) lines.elementAt(i);
            if (line.length() == 0 || line.startsWith("#")) {
                continue;
            }
            if (!line.startsWith(DOMAINS_PREFIX)) {
                urls.addElement(line);
                continue;
            }
            Vector items = pieces(line.substring(DOMAINS_PREFIX.length()), ',');
            for (int j = items.size() - 1; j >= 0; j--) {
                Object item = items.elementAt(j);
                if (((String) item).length() > 0 && !domains.contains(item)) {
                    domains.addElement(item);
                }
            }
        }
    }

    // The settings file's text for the present choices.
    public String text() {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < urls.size(); i++) {
            out.append(urls.elementAt(i)).append('\n');
        }
        if (!domains.isEmpty()) {
            out.append(DOMAINS_PREFIX);
            for (int i = 0; i < domains.size(); i++) {
                out.append(domains.elementAt(i)).append(',');
            }
        }
        return out.toString();
    }

    // The trimmed pieces of text between separators (empty ones kept).
    static Vector pieces(String text, char separator) {
        Vector out = new Vector();
        int from = 0;
        while (true) {
            int end = text.indexOf(separator, from);
            out.addElement(text.substring(from, end < 0 ? text.length() : end).trim());
            if (end < 0) {
                return out;
            }
            from = end + 1;
        }
    }
}
