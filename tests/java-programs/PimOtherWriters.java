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
public class PimOtherWriters implements Runnable {
    public void run() {
        try {
            PimReading.contacts = (ContactList) PimReading.pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
            PimReading.events = (EventList) PimReading.pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
            PimReading.todos = (ToDoList) PimReading.pim.openPIMList(PIM.TODO_LIST, PIM.READ_ONLY);
            otherWriters();
        } catch (Throwable e) {
            System.out.println("unexpected: " + PimReading.outcome(e));
        }
    }

    // Texts as address books, phones and calendars write them: numbers in
    // the forms people type, CATEGORIES and CLASS in 2.1 cards, blanks and
    // line breaks in values, exception dates.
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
    };

    static void otherWriters() throws Exception {
        for (int i = 0; i < OTHER_WRITERS.length; i++) {
            String label = OTHER_WRITERS[i][0];
            PIMItem[] items;
            try {
                byte[] text = OTHER_WRITERS[i][1].getBytes("UTF-8");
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
