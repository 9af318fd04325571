package com.vylo.pim;

import java.util.Vector;

// A VCARD, VCALENDAR, VEVENT or VTODO of a parsed text: its properties in
// input order. The name is empty for VCARD and VCALENDAR.
final class VCardComponent {
    String name = "";
    final Vector properties = new Vector(10);
}
