// Stored items as vCard and vCalendar texts.
#include "native/pim/pim_export.h"

#include <vector>

#include "native/pim/pim_properties.h"

namespace vylo::pim {

using platform::PimProperties;
using namespace vtext;

namespace {

std::string hexId(uint32_t oid) {
  // Eight hex digits are the most 32 bits need, plus the terminator. The id is not padded: 26
  // gives "1a".
  char text[9];
  std::snprintf(text, sizeof text, "%x", oid);
  return text;
}

// Lines of one property for several attributes: equal values are written
// once, at the first one's place, with their parameters joined by ";".
std::string mergedLines(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  std::vector<bool> written(values.size(), false);
  for (size_t i = 0; i < values.size(); i++) {
    // Empty values are passed over here, so callers can add an entry for every attribute. For HOME
    // "a", WORK "b" and HOME "a" again, the first and third share one line and "b" gets its own.
    if (written[i] || values[i].second.empty()) continue;
    std::string parameters = values[i].first;
    // Searching from i + 1 is enough: an earlier equal value would already have taken this one
    // into its line and marked it written.
    for (size_t j = i + 1; j < values.size(); j++) {
      if (!written[j] && values[j].second == values[i].second) {
        parameters += ";" + values[j].first;
        written[j] = true;
      }
    }
    out += line(name, parameters, values[i].second);
  }
  return out;
}

std::string dateLine(const char* name, const PimProperties& item, const char* property, int32_t zone) {
  // Without this test a missing date would be written as if it were a real one.
  if (!item.hasNumber(property)) return "";
  return line(name, "", dateTime(item.getNumber(property), zone));
}

std::string classLine(const PimProperties& item) {
  if (!item.hasNumber(prop::kSensitivity)) return "";
  int64_t sensitivity = item.getNumber(prop::kSensitivity);
  // Any stored value but 0 and 3 is given as PRIVATE, so a level that putClass never writes is not
  // published as PUBLIC.
  return line("CLASS", "", sensitivity == 0 ? "PUBLIC" : sensitivity == 3 ? "CONFIDENTIAL" : "PRIVATE");
}

std::string descriptionLine(const PimProperties& item) {
  if (!item.has(prop::kBody)) return "";
  // The line is put together here, with its own CRLF, because the body is already encoded and the
  // encoding has to be named before the colon.
  return "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(item.get(prop::kBody)) + "\r\n";
}

// The stored recurrence pattern as a vCalendar 1.0 rule, so that a rule
// committed with an event reads back with it. Empty without a pattern, or
// for a pattern the rule grammar cannot say.
std::string ruleLine(const PimProperties& e, int32_t zone) {
  if (!e.hasNumber(prop::kRecurrenceType)) return "";
  auto number = [&e](const char* property, int64_t absent) {
    return e.hasNumber(property) ? e.getNumber(property) : absent;
  };
  const int64_t interval = number(prop::kInterval, 1);
  const int64_t count = number(prop::kOccurrences, 0);
  const int64_t dayInWeek = number(prop::kDayOfWeekMask, 0);
  const int64_t dayInMonth = number(prop::kDayOfMonth, 0);
  const int64_t monthInYear = number(prop::kMonthOfYear, 0);
  // A stored no-end mark outweighs an end date that is also present.
  const bool hasEnd = e.hasNumber(prop::kPatternEndDate) && number(prop::kNoEndDate, 0) == 0;
  // A count wins over an end date. With neither the result is "#0", which in vCalendar 1.0 means
  // without end.
  const std::string duration =
      count != 0 || !hasEnd ? "#" + std::to_string(count) : dateTime(e.getNumber(prop::kPatternEndDate), zone);

  // Day and month masks as the rule's tokens, Sunday first, January first.
  static const char* const kDays[] = {"SU ", "MO ", "TU ", "WE ", "TH ", "FR ", "SA "};
  std::string days;
  for (int i = 0; i < 7; i++) {
    // Sunday is 0x10000 and each later day one bit lower, down to Saturday at 0x400. A mask of
    // 0xA000 gives "MO WE ", whose trailing space separates it from the duration.
    if ((dayInWeek & (0x10000 >> i)) != 0) days += kDays[i];
  }
  std::string months;
  for (int m = 1; m <= 12; m++) {
    // January is 0x20000 and each later month one bit higher, so 0x80000 gives "3 ".
    if ((monthInYear & (int64_t{0x20000} << (m - 1))) != 0) months += std::to_string(m) + " ";
  }

  const std::string every = std::to_string(interval);
  std::string rule;
  // Every second week on Monday and Wednesday, ten times, becomes "W2 MO WE #10". A monthly
  // pattern without a day of the month leaves the rule empty, and so no line is written.
  switch (e.getNumber(prop::kRecurrenceType)) {
    case 0: rule = "D" + every + " " + duration; break;
    case 1: rule = "W" + every + " " + days + duration; break;
    case 2:
      if (dayInMonth != 0) rule = "MD" + every + " " + std::to_string(dayInMonth) + " " + duration;
      break;
    case 5:
      // A yearly rule needs its months. March 15 every year without end becomes "YM1 3 #0 MD1 15
      // #1", the second part picking the day within the month.
      if (monthInYear == 0) break;
      rule = "YM" + every + " " + months + duration;
      if (dayInMonth != 0) rule += " MD1 " + std::to_string(dayInMonth) + " #1";
      break;
    default: break;
  }
  return rule.empty() ? "" : line("RRULE", "", rule);
}

}  // namespace

std::string OPL_pim_exportContact(uint32_t oid, const PimProperties& c, int32_t zone) {
  std::string out = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
  std::vector<std::pair<std::string, std::string>> addresses;
  for (const AddressProperties& address : kAddresses) {
    // The two leading separators stand for the post-office box and extended address, which the
    // store does not keep. A street alone gives ";;Street;;;;", seven parts in all.
    std::string value = ";;";
    bool any = false;
    for (int i = 0; i < 5; i++) {
      if (i > 0) value += ";";
      value += element(c.get(address.elements[i]));
      any = any || c.has(address.elements[i]);
    }
    // The separators alone would make the value non-empty, so an address without any stored
    // element is passed as "" for mergedLines to leave out.
    addresses.emplace_back(address.parameter, any ? value : "");
  }
  out += mergedLines("ADR", addresses);

  std::string name;
  bool anyName = false;
  for (int i = 0; i < 5; i++) {
    if (i > 0) name += ";";
    name += element(c.get(kNameElements[i]));
    anyName = anyName || c.has(kNameElements[i]);
  }
  if (anyName) out += line("N", "", name);
  out += line("FN", "", c.get(prop::kFileAs));

  std::vector<std::pair<std::string, std::string>> emails;
  for (const AttributeProperties& email : kEmails) emails.emplace_back(email.parameter, c.get(email.first));
  out += mergedLines("EMAIL", emails);
  out += line("ORG", "", c.get(prop::kCompanyName));

  std::vector<std::pair<std::string, std::string>> phones;
  for (const AttributeProperties& phone : kPhones) {
    std::string value = c.get(phone.first);
    // A commit fills both properties alike, so the second matters only for an item whose first one
    // is empty.
    if (value.empty() && phone.second != nullptr) value = c.get(phone.second);
    phones.emplace_back(phone.parameter, value);
  }
  out += mergedLines("TEL", phones);
  out += line("TITLE", "", c.get(prop::kJobTitle));
  // The first eight characters are the date without the time of day. The zone is applied before
  // the cut, so it decides which day is written.
  if (c.hasNumber(prop::kBirthday)) out += line("BDAY", "", dateTime(c.getNumber(prop::kBirthday), zone).substr(0, 8));
  out += line("NOTE", "", c.get(prop::kBody));
  out += line("URL", "", c.get(prop::kWebPage));
  out += line("UID", "", hexId(oid));
  return out + "END:VCARD\r\n";
}

std::string OPL_pim_exportEvent(uint32_t oid, const PimProperties& e, int32_t zone) {
  std::string out = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
  out += line("SUMMARY", "", e.get(prop::kSubject));
  out += line("UID", "", hexId(oid));
  out += line("LOCATION", "", e.get(prop::kLocation));
  out += descriptionLine(e);
  out += classLine(e);
  out += dateLine("DTSTART", e, prop::kStart, zone);
  out += dateLine("DTEND", e, prop::kEnd, zone);
  // The alarm is written as a moment, not a distance, so it needs a start. Fifteen minutes are
  // 900000 ms, which puts the alarm of a 10:00 event at 9:45.
  if (e.getNumber(prop::kReminderSet) != 0 && e.hasNumber(prop::kStart)) {
    int64_t alarm = e.getNumber(prop::kStart) - e.getNumber(prop::kReminderMinutes) * 60000;
    out += line("DALARM", "", dateTime(alarm, zone));
  }
  out += ruleLine(e, zone);
  return out + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string OPL_pim_exportToDo(uint32_t oid, const PimProperties& t, int32_t zone) {
  std::string out = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n";
  // Decides both the STATUS line and the COMPLETED date, so a date without the flag is not
  // exported.
  bool complete = t.getNumber(prop::kComplete) != 0;
  out += line("SUMMARY", "", t.get(prop::kSubject));
  out += line("UID", "", hexId(oid));
  if (complete) out += line("STATUS", "", "COMPLETED");
  out += descriptionLine(t);
  out += classLine(t);
  out += dateLine("DUE", t, prop::kDueDate, zone);
  if (t.hasNumber(prop::kImportance)) {
    int64_t importance = t.getNumber(prop::kImportance);
    std::string priority = importance == 0 ? "7" : importance == 1 ? "4" : importance == 2 ? "1" : std::to_string(importance);
    out += line("PRIORITY", "", priority);
  }
  if (complete) out += dateLine("COMPLETED", t, prop::kDateCompleted, zone);
  return out + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

}  // namespace vylo::pim
