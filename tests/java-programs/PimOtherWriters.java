import java.io.ByteArrayInputStream;
import java.io.InputStream;

import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.ToDoList;

import com.vylo.io.NativeFile;

// vCards and vCalendars as other writers make them, through
// fromSerialFormat: each imports, and each item, written by toSerialFormat
// and read again, comes back the same (contacts in both vCard versions).
// The texts are bytes, one char each, so that values in other charsets
// than UTF-8 can be written.
public class PimOtherWriters implements Runnable {
    public void run() {
        try {
            PimReading.contacts = (ContactList) PimReading.pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
            PimReading.events = (EventList) PimReading.pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
            PimReading.todos = (ToDoList) PimReading.pim.openPIMList(PIM.TODO_LIST, PIM.READ_ONLY);
            otherWriters();
            largeNote();
        } catch (Throwable e) {
            System.out.println("unexpected: " + PimReading.outcome(e));
        }
    }

    // Texts as address books, phones and calendars write them: numbers in
    // the forms people type, CATEGORIES and CLASS in 2.1 cards, blanks and
    // line breaks in values, exception dates, LF line ends, grouped
    // properties, charsets this system lacks, VALUE parameters and empty
    // values. A value that does not decode is dropped, its card kept; a card
    // refused names its line.
    static final String[][] OTHER_WRITERS = {
        {"2.1 numbers", PimReading.CARD + "N:Doe;John\r\nTEL;CELL:555.123.4567\r\nTEL;HOME:030/1234567\r\n"
            + "TEL;WORK;VOICE:+44 20 7946 0958 ext. 12\r\nTEL;FAX:+1 (555) 010-0000 x23\r\n"
            + "TEL;PAGER:+49 30 765,321\r\nTEL;CAR:*31#0800-12.34\r\nEND:VCARD\r\n"},
        {"3.0 escaped comma, outer blanks", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN: Jo Bloggs  \r\n"
            + "TEL;TYPE=HOME:+49 30 765\\,321\r\nTEL;TYPE=WORK,VOICE:555.0100;ext=7\r\nNOTE:one\\ntwo \r\n"
            + "END:VCARD\r\n"},
        {"2.1 categories and class", PimReading.CARD + "N:Doe;Jane\r\nFN:Jane Doe\r\nCATEGORIES:Business,VIP\r\n"
            + "CLASS:PUBLIC\r\nTEL;WORK:+1-555-0100 ext.23\r\nEND:VCARD\r\n"},
        {"2.1 quoted-printable with CR LF and blanks", PimReading.CARD + "N:Roe;Rick\r\n"
            + "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=20first=0D=0Asecond=20\r\nEND:VCARD\r\n"},
        {"EXDATE list after RRULE", PimReading.CALENDAR + "SUMMARY:Standup\r\nDTSTART:20260302T090000Z\r\n"
            + "RRULE:W1 MO #10\r\nEXDATE:20260309T090000Z;20260316T090000Z\r\n" + PimReading.CALENDAR_END},
        {"EXDATE before RRULE, commas, a date alone", PimReading.CALENDAR + "DTSTART:20260302T090000Z\r\n"
            + "EXDATE:20260309T090000Z,20260323\r\nRRULE:D7 #0\r\n" + PimReading.CALENDAR_END},
        {"EXDATE without a rule", PimReading.CALENDAR + "DTSTART:20260302T090000Z\r\nEXDATE:20260309T090000Z\r\n"
            + PimReading.CALENDAR_END},
        {"2.1 LF line ends, quoted-printable soft break", "BEGIN:VCARD\nVERSION:2.1\nN:Doe;John\n"
            + "NOTE;ENCODING=QUOTED-PRINTABLE:first=0Asecond =\nline\nTEL;CELL:555 0100\nEND:VCARD\n"},
        {"3.0 LF line ends, folded lines", "BEGIN:VCARD\nVERSION:3.0\nFN:Jo B\n loggs\nNOTE:one\\ntw\n\to\n"
            + "TEL;TYPE=WORK:555 \n 0100\nEND:VCARD\n"},
        {"vCalendar LF line ends", "BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\n"
            + "SUMMARY;ENCODING=QUOTED-PRINTABLE:Team =\nmeeting\nDESCRIPTION:Agenda \n and more\n"
            + "DTSTART:20260310T093000Z\nDTEND:20260310T103000Z\nEND:VEVENT\nBEGIN:VTODO\nSUMMARY:Buy milk\n"
            + "DUE:20260311T180000Z\nEND:VTODO\nEND:VCALENDAR\n"},
        {"3.0 grouped properties", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Appleseed;Johnny;;;\r\nFN:Johnny Appleseed\r\n"
            + "item1.TEL;type=pref:5551212\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
            + "item2.EMAIL;type=INTERNET:johnny@example.com\r\nitem2.X-ABLabel:_$!<HomePage>!$_\r\n"
            + "item3.URL;type=pref:http://example.com/\r\nitem3.X-ABLabel:_$!<HomePage>!$_\r\nEND:VCARD\r\n"},
        {"2.1 grouped properties, the first one too", "BEGIN:VCARD\r\nitem1.N:Doe;Ann\r\nVERSION:2.1\r\n"
            + "item2.TEL;PREF;CELL:5551212\r\nitem3.EMAIL;INTERNET:ann@example.com\r\nEND:VCARD\r\n"},
        {"CHARSETs this system lacks", PimReading.CARD + "N;CHARSET=windows-1252:Doe;John\r\n"
            + "FN;CHARSET=windows-1252:Ren\u00e9 Doe\r\nNOTE;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=FA=96=7B\r\n"
            + "ORG;CHARSET=KOI8-R:\u00f0\u00d2\u00c9\r\nEMAIL;CHARSET=no-such-charset:john@example.com\r\n"
            + "TITLE;CHARSET=UTF-8:Chef d\u00c3\u00a9cor\r\nADR;CHARSET=ISO-8859-1:;;Caf\u00e9 Street;Town;;;\r\n"
            + "TEL;CELL:555 0100\r\nEND:VCARD\r\n"},
        {"2.1 VALUE=date, a tel: URI, empty values", PimReading.CARD + "N:Doe;Jane\r\nBDAY;VALUE=date:1980-01-02\r\n"
            + "TEL;VALUE=uri:tel:+1-555-555-0100\r\nEMAIL;INTERNET:\r\nTEL;PREF:\r\nEND:VCARD\r\n"},
        {"3.0 VALUE=date, a tel: URI, empty values", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\n"
            + "BDAY;VALUE=date:1980-01-02\r\nTEL;PREF:\r\nNOTE:\r\nTEL;VALUE=uri;TYPE=cell:tel:+1-555-555-0100\r\n"
            + "URL;VALUE=uri:http://example.com/jane\r\nEND:VCARD\r\n"},
        {"values that do not decode", PimReading.CARD + "N:Roe;Rick\r\nNOTE;ENCODING=QUOTED-PRINTABLE:ab=4\r\n"
            + "FN;ENCODING=BASE64:abc\r\nTITLE;ENCODING=BASE64:ab*d\r\nTEL;WORK:555 0101\r\nEND:VCARD\r\n"},
        {"a card refused names its line", PimReading.CARD + "N:Doe;J\r\nTEL;FOO=bar:1\r\nEND:VCARD\r\n"},
    };

    static void otherWriters() throws Exception {
        for (int i = 0; i < OTHER_WRITERS.length; i++) {
            String label = OTHER_WRITERS[i][0];
            PIMItem[] items;
            try {
                byte[] text = OTHER_WRITERS[i][1].getBytes("ISO-8859-1");
                items = PimReading.pim.fromSerialFormat(new ByteArrayInputStream(text), "UTF-8");
            } catch (Exception e) {
                System.out.println(label + ": " + PimReading.outcome(e));
                continue;
            }
            for (int k = 0; k < items.length; k++) {
                System.out.println(label + " " + PimReading.kind(items[k]) + ": " + PimReading.fields(items[k]));
                sameAfterExport(label, items[k]);
            }
        }
        // The files of tests/fixtures/pim-reading that other programs wrote.
        String[] files = {"vobject-numbers.vcf", "gammu-numbers.vcf", "vobject-cards.vcf", "gammu-calendar.vcs"};
        for (int i = 0; i < files.length; i++) {
            InputStream in = NativeFile.open("/pim-reading/" + files[i], 1).getInputStream();
            int n = 0;
            while (true) {
                PIMItem[] items;
                try {
                    items = PimReading.pim.fromSerialFormat(in, "UTF-8");
                } catch (PIMException e) {
                    break;  // the end of the file
                }
                for (int k = 0; k < items.length; k++) {
                    sameAfterExport(files[i] + " item " + n++, items[k]);
                }
            }
            in.close();
        }
    }

    // A 3.0 card whose NOTE is a log of 600 KB, its lines escaped and
    // folded as 3.0 writers do; one a byte longer than the longest value
    // is refused by name.
    static void largeNote() {
        String line = "2026-03-10 09:30 all is well, nothing to report\\n";
        String read = "2026-03-10 09:30 all is well, nothing to report\n";
        int lines = 600 * 1024 / line.length();
        StringBuffer card = new StringBuffer(640 * 1024);
        card.append("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Log;Kept;;;\r\nNOTE:");
        int column = 5;
        for (int i = 0; i < lines; i++) {
            for (int k = 0; k < line.length(); k++) {
                if (column == 75) {
                    card.append("\r\n ");
                    column = 1;
                }
                card.append(line.charAt(k));
                column++;
            }
        }
        card.append("\r\nEND:VCARD\r\n");
        byte[] text = card.toString().getBytes();
        card = null;
        try {
            PIMItem item = PimReading.pim.fromSerialFormat(new ByteArrayInputStream(text), "UTF-8")[0];
            text = null;
            String note = item.getString(Contact.NOTE, 0);
            boolean whole = note.length() == lines * read.length();
            for (int i = 0; whole && i < note.length(); i++) {
                whole = note.charAt(i) == read.charAt(i % read.length());
            }
            System.out.println("600 KB NOTE: " + (whole ? "read whole" : "read as " + note.length() + " characters")
                + ", name " + PimReading.value(item, Contact.NAME, 0, PIMItem.STRING_ARRAY) + ", "
                + item.getFields().length + " fields");
            PIMItem[] back;
            for (int f = 0; f < 2; f++) {
                String format = f == 0 ? "VCARD/2.1" : "VCARD/3.0";
                back = PimReading.written(item, format);
                boolean same = back.length == 1 && back[0].getFields().length == 2
                    && note.equals(back[0].getString(Contact.NOTE, 0))
                    && "Log".equals(back[0].getStringArray(Contact.NAME, 0)[0]);
                back = null;  // one copy of the note in the heap besides the item's
                System.out.println("  600 KB NOTE through " + format + ": " + (same ? "the same" : "changed"));
            }
        } catch (Throwable e) {
            System.out.println("600 KB NOTE: " + PimReading.outcome(e));
        }
        try {
            PimReading.pim.fromSerialFormat(new PimReading.LongValue(PimReading.CARD + "N:Doe;J\r\nNOTE:",
                (1 << 20) + 1, "\r\nEND:VCARD\r\n"), "UTF-8");
            System.out.println("NOTE over 1 M characters: read");
        } catch (Throwable e) {
            System.out.println("NOTE over 1 M characters: " + PimReading.outcome(e));
        }
    }

    // "the same", or the fields before and after.
    static void sameAfterExport(String label, PIMItem item) {
        String[] formats = item instanceof Contact ? new String[] {"VCARD/2.1", "VCARD/3.0"}
            : new String[] {"VCALENDAR/1.0"};
        for (int f = 0; f < formats.length; f++) {
            try {
                PIMItem[] back = PimReading.written(item, formats[f]);
                PimReading.emptyElements = true;
                String before = PimReading.fields(item);
                String after = back.length == 1 ? PimReading.fields(back[0]) : back.length + " items";
                PimReading.emptyElements = false;
                System.out.println("  " + label + " through " + formats[f] + ": "
                    + (before.equals(after) ? "the same" : before + "\n  became " + after));
            } catch (Exception e) {
                System.out.println("  " + label + " through " + formats[f] + ": " + PimReading.outcome(e));
            }
        }
    }
}
