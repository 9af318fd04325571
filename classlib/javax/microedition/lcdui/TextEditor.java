package javax.microedition.lcdui;

import com.vylo.midp.lcdui.TextBuffer;

// The text model TextField and TextBox share. Every edit is made on the
// spare buffer, checked against the constraint, and only then becomes the
// text and reaches the peer, so a refused edit changes nothing. Each kind
// binds it to its peer, its size clamp and its phone-number check.
abstract class TextEditor {
    private TextBuffer content;
    private TextBuffer spare;
    private int constraints;
    private String inputMode;

    // The peer of the kind, or nothing while it has none.
    abstract void tellTextChanged(int start, int count, String text);

    abstract void tellConstraints(int c);

    abstract void tellInputMode(String mode);

    abstract void tellMaxSize(int size);

    abstract int clampSize(int size);

    abstract boolean isPhoneNumberValid(char[] chars, int length);

    // The editor's constructor after its base.
    final void init(String text, int maxSize, int c) {
        if (maxSize <= 0 || (text != null && text.length() > maxSize)) {
            throw new IllegalArgumentException();
        }
        content = new TextBuffer(text, maxSize);
        synchronized (Display.LCDUI_LOCK) {
            int size = clampSize(maxSize);
            checkConstraints(c);
            constraints = c;
            commit(new TextBuffer(text, size));
        }
    }

    // ---------------------------------------------------------------- queries

    final String getString() {
        synchronized (Display.LCDUI_LOCK) {
            return content.getString();
        }
    }

    final int getChars(char[] data) {
        synchronized (Display.LCDUI_LOCK) {
            return content.getChars(data);
        }
    }

    final int size() {
        synchronized (Display.LCDUI_LOCK) {
            return content.getLength();
        }
    }

    final int getMaxSize() {
        synchronized (Display.LCDUI_LOCK) {
            return content.getMaxSize();
        }
    }

    final int getConstraints() {
        return constraints;
    }

    final String getInitialInputMode() {
        return inputMode;
    }

    final boolean isValid(char[] chars, int length) {
        switch (constraints & TextField.CONSTRAINT_MASK) {
        case TextField.NUMERIC:
            return TextBuffer.isValidNumeric(chars, length);
        case TextField.DECIMAL:
            return TextBuffer.isValidDecimal(chars, length);
        case TextField.PHONENUMBER:
            return isPhoneNumberValid(chars, length);
        default:
            return true;
        }
    }

    // ---------------------------------------------------------------- edits

    final void setString(String text) {
        synchronized (Display.LCDUI_LOCK) {
            int old = content.getLength();
            TextBuffer work = begin();
            work.setString(text);
            commit(work);
            tellTextChanged(0, old, work.getString());
        }
    }

    final void setChars(char[] data, int offset, int length) {
        synchronized (Display.LCDUI_LOCK) {
            int old = content.getLength();
            TextBuffer work = begin();
            work.setChars(data, offset, length);
            commit(work);
            tellTextChanged(0, old, work.getString());
        }
    }

    // The peer hears the position the text went to, clamped to the text.
    final void insert(String src, int position) {
        synchronized (Display.LCDUI_LOCK) {
            TextBuffer work = begin();
            int at = work.insert(src, position);
            commit(work);
            tellTextChanged(at, 0, src);
        }
    }

    final void insert(char[] data, int offset, int length, int position) {
        synchronized (Display.LCDUI_LOCK) {
            TextBuffer work = begin();
            int at = work.insertChars(data, offset, length, position);
            commit(work);
            tellTextChanged(at, 0, new String(data, offset, length));
        }
    }

    final void delete(int offset, int length) {
        synchronized (Display.LCDUI_LOCK) {
            TextBuffer work = begin();
            work.delete(offset, length);
            commit(work);
            tellTextChanged(offset, length, null);
        }
    }

    // The user's edit, which the peer already shows. Whether the text
    // changed: a field commits again when the focus leaves it.
    final boolean setTextInternal(String text) {
        synchronized (Display.LCDUI_LOCK) {
            if (content.getString().equals(text)) {
                return false;
            }
            TextBuffer work = begin();
            work.setString(text);
            commit(work);
            return true;
        }
    }

    final int setMaxSize(int maxSize) {
        if (maxSize <= 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            int size = clampSize(maxSize);
            if (size == content.getMaxSize()) {
                return size;
            }
            commit(new TextBuffer(content, size));
            tellMaxSize(size);
            return size;
        }
    }

    // A text the new constraint refuses is dropped, and the peer told so
    // before the constraint: else it would go on showing that text.
    final void setConstraints(int c) {
        checkConstraints(c);
        synchronized (Display.LCDUI_LOCK) {
            if (c == constraints) {
                return;
            }
            constraints = c;
            int old = content.getLength();
            if (!isValid(content.getBuffer(), old)) {
                content.setString(null);
                tellTextChanged(0, old, null);
            }
            tellConstraints(c);
        }
    }

    // Told whenever the reference differs, even for an equal text.
    final void setInitialInputMode(String mode) {
        synchronized (Display.LCDUI_LOCK) {
            if (mode == inputMode) {
                return;
            }
            inputMode = mode;
            tellInputMode(mode);
        }
    }

    // ---------------------------------------------------------------- the edit protocol

    private TextBuffer begin() {
        spare.setFrom(content);
        return spare;
    }

    // The old text becomes the next spare when it has the same capacity.
    private void commit(TextBuffer work) {
        if (!isValid(work.getBuffer(), work.getLength())) {
            throw new IllegalArgumentException();
        }
        if (content.getMaxSize() == work.getMaxSize()) {
            spare = content;
        } else {
            spare = new TextBuffer((String) null, work.getMaxSize());
        }
        content = work;
    }

    private static void checkConstraints(int c) {
        int kind = c & TextField.CONSTRAINT_MASK;
        if (kind < TextField.ANY || kind > TextField.DECIMAL) {
            throw new IllegalArgumentException();
        }
    }
}
