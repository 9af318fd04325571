// Java items into stored properties. A field in the item replaces what the
// store held for it: a field without values clears it, a field with values
// is cleared first, so the stored item matches the item as committed.
#include <cstdint>

#include "native/pim/pim_list.h"
#include "native/pim/pim_properties.h"
#include "platform/clock.h"

namespace vylo::pim {

using platform::PimProperties;

namespace {

// The result refers either to the description's own text or to the static empty one, so no
// reference to a temporary is returned. It is valid as long as the description is.
const std::string& firstText(const PimFieldDescription& f) {
  static const std::string kNone;
  return f.values.empty() ? kNone : f.values[0].text;
}

// An absent date is cleared, not stored as 0, because 0 is itself a date and the export tells the
// two apart with hasNumber. Dates are in milliseconds.
void putDate(PimProperties& stored, const char* property, const PimFieldDescription& f) {
  if (f.values.empty()) {
    stored.clear(property);
  } else {
    stored.setNumber(property, f.values[0].date);
  }
}

// The API's CLASS constants as the store's sensitivity; other values leave it.
void putClass(PimProperties& stored, const PimFieldDescription& f) {
  if (f.values.empty()) {
    stored.clear(prop::kSensitivity);
    return;
  }
  int32_t value = f.values[0].number;
  // The export's classLine reads these back: 200 becomes CONFIDENTIAL, 201 PRIVATE and 202 PUBLIC.
  // The two mappings have to change together.
  if (value == 200) stored.setNumber(prop::kSensitivity, 3);
  if (value == 201) stored.setNumber(prop::kSensitivity, 2);
  if (value == 202) stored.setNumber(prop::kSensitivity, 0);
}

// The attribute bits a value claims within the field's set: none counts as
// HOME (8); bits an earlier value claimed already skip the value (0).
int32_t claim(int32_t attributes, int32_t supported, int32_t& taken) {
  // With 8 and 512 supported, a first value with 520 claims both. A second one without attributes
  // falls back to 8, finds it taken and gets 0. One taken bit is enough to skip a value, even if
  // its other bits are free.
  int32_t bits = attributes & supported;
  if (bits == 0) bits = 8;
  if ((bits & taken) != 0) return 0;
  taken |= bits;
  return bits;
}

template <size_t N>
void putAttributeField(PimProperties& stored, const PimFieldDescription& f, const AttributeProperties (&table)[N]) {
  // The first pass clears every row before anything is written, so an attribute that the new
  // values no longer use does not keep its old text. It also gathers the bits that claim accepts.
  int32_t supported = 0;
  for (const AttributeProperties& row : table) {
    supported |= row.attribute;
    stored.clear(row.first);
    if (row.second != nullptr) stored.clear(row.second);
  }
  int32_t taken = 0;
  for (const PimFieldValue& value : f.values) {
    int32_t bits = claim(value.attributes, supported, taken);
    for (const AttributeProperties& row : table) {
      if ((bits & row.attribute) == 0) continue;
      stored.set(row.first, value.text);
      // A row with two properties gets the same text in both; the export reads the second only
      // when the first is empty.
      if (row.second != nullptr) stored.set(row.second, value.text);
    }
  }
}

void putAddresses(PimProperties& stored, const PimFieldDescription& f) {
  int32_t supported = 0;
  for (const AddressProperties& address : kAddresses) {
    supported |= address.attribute;
    for (const char* element : address.elements) stored.clear(element);
  }
  int32_t taken = 0;
  for (const PimFieldValue& value : f.values) {
    int32_t bits = claim(value.attributes, supported, taken);
    // Element i goes to property i - 2, so elements 2 to 6 fill the five properties. A value with
    // only four elements fills the first two, and the other three stay cleared from the pass
    // above.
    for (const AddressProperties& address : kAddresses) {
      if ((bits & address.attribute) == 0) continue;
      // Elements 0 and 1 (post-office box, extended address) have no place.
      for (size_t i = 2; i < 7 && i < value.elements.size(); i++) stored.set(address.elements[i - 2], value.elements[i]);
    }
  }
}

void putName(PimProperties& stored, const PimFieldDescription& f) {
  for (size_t i = 0; i < 5; i++) {
    // The emptiness test comes first because values[0] exists only if it passes. Missing elements
    // are written as empty text, so all five name properties are replaced without a separate
    // clear.
    bool given = !f.values.empty() && i < f.values[0].elements.size();
    stored.set(kNameElements[i], given ? f.values[0].elements[i] : "");
  }
}

}  // namespace

// Field numbers have a meaning only within their list: 103 is the e-mail here, the location in an
// event and the due date in a to-do. A field missing from the item leaves its stored property
// alone.
bool ContactList::putFields(const PimItemDescription& item, PimProperties& c) {
  for (const PimFieldDescription& f : item.fields) {
    switch (f.field) {
      case 100: putAddresses(c, f); break;
      case 103: putAttributeField(c, f, kEmails); break;
      case 115: putAttributeField(c, f, kPhones); break;
      case 106: putName(c, f); break;
      case 105: c.set(prop::kFileAs, firstText(f)); break;
      case 109: c.set(prop::kCompanyName, firstText(f)); break;
      case 116: c.set(prop::kJobTitle, firstText(f)); break;
      case 118: c.set(prop::kWebPage, firstText(f)); break;
      case 108: c.set(prop::kBody, firstText(f)); break;
      case 101: putDate(c, prop::kBirthday, f); break;
      default: break;  // UID and the fields this list does not keep
    }
  }
  return true;
}

bool EventList::putFields(const PimItemDescription& item, PimProperties& e) {
  for (const PimFieldDescription& f : item.fields) {
    switch (f.field) {
      case 107: e.set(prop::kSubject, firstText(f)); break;
      case 103: e.set(prop::kLocation, firstText(f)); break;
      case 104: e.set(prop::kBody, firstText(f)); break;
      case 106: putDate(e, prop::kStart, f); break;
      case 102: putDate(e, prop::kEnd, f); break;
      case 101: putClass(e, f); break;
      case 100: {
        // The alarm comes in seconds and is kept in whole minutes, rounded down: 900 gives 15,
        // while 45 gives 0 and so turns the reminder off.
        int32_t minutes = f.values.empty() ? 0 : f.values[0].number / 60;
        e.setNumber(prop::kReminderMinutes, minutes);
        e.setNumber(prop::kReminderSet, minutes != 0 ? 1 : 0);
        break;
      }
      default: break;
    }
  }
  const char* pattern[] = {prop::kRecurrenceType, prop::kInterval,    prop::kOccurrences,    prop::kDayOfWeekMask,
                           prop::kDayOfMonth,     prop::kMonthOfYear, prop::kPatternEndDate, prop::kNoEndDate};
  // Cleared before the rule is looked at, so an item that lost its rule loses the stored pattern,
  // and a new rule inherits no leftover numbers from the old one.
  for (const char* property : pattern) e.clear(property);
  const PimRepeatDescription& rule = item.repeat;
  if (!item.hasRepeat || rule.frequency == 0) return true;
  int32_t type;
  // Daily, weekly, monthly and yearly become 0, 1, 2 and 5, the types ruleLine switches on. For
  // another frequency the answer is false, by which time the fields are already set and the old
  // pattern is gone.
  switch (rule.frequency) {
    case 16: type = 0; break;
    case 17: type = 1; break;
    case 18: type = 2; break;
    case 19: type = 5; break;
    default: return false;
  }
  e.setNumber(prop::kRecurrenceType, type);
  const std::pair<const char*, int32_t> numbers[] = {{prop::kInterval, rule.interval},
                                                     {prop::kOccurrences, rule.count},
                                                     {prop::kDayOfWeekMask, rule.dayInWeek},
                                                     {prop::kDayOfMonth, rule.dayInMonth},
                                                     {prop::kMonthOfYear, rule.monthInYear}};
  for (const auto& number : numbers) {
    // Zero means not given and stays cleared; ruleLine then supplies its own defaults, such as an
    // interval of 1.
    if (number.second != 0) e.setNumber(number.first, number.second);
  }
  // INT64_MIN marks a rule without an end and is tested first, since it would otherwise be stored
  // as a date.
  if (rule.hasEnd && rule.end == INT64_MIN) {
    e.setNumber(prop::kNoEndDate, 1);
  } else if (rule.hasEnd) {
    e.setNumber(prop::kPatternEndDate, rule.end);
  }
  return true;
}

bool ToDoList::putFields(const PimItemDescription& item, PimProperties& t) {
  // Fields may come in any order and the date depends on the flag, so both are only noted in the
  // loop and handled after it. The pointers lead into item.fields.
  const PimFieldDescription* completed = nullptr;
  const PimFieldDescription* completionDate = nullptr;
  for (const PimFieldDescription& f : item.fields) {
    switch (f.field) {
      case 107: t.set(prop::kSubject, firstText(f)); break;
      case 104: t.set(prop::kBody, firstText(f)); break;
      case 100: putClass(t, f); break;
      case 103: putDate(t, prop::kDueDate, f); break;
      case 105: {
        int32_t priority = f.values.empty() ? 0 : f.values[0].number;
        if (f.values.empty()) t.clear(prop::kImportance);
        // Nine priorities fold into three levels: 1 to 3 are stored as 2, 4 to 6 as 1, and higher
        // ones as 0. A given priority of 0 leaves the stored importance as it was.
        if (priority > 6) t.setNumber(prop::kImportance, 0);
        if (priority >= 4 && priority <= 6) t.setNumber(prop::kImportance, 1);
        if (priority >= 1 && priority <= 3) t.setNumber(prop::kImportance, 2);
        break;
      }
      case 101: completed = &f; break;
      case 102: completionDate = &f; break;
      default: break;
    }
  }
  // The completion is kept with its date: the one given, else the moment of
  // the commit that completed the task.
  bool complete = completed != nullptr && !completed->values.empty() && completed->values[0].flag;
  // Unlike other fields, a missing completed field counts as not completed: it clears the flag and
  // the date, and a completion date given without the flag is dropped.
  if (!complete) {
    t.clear(prop::kComplete);
    t.clear(prop::kDateCompleted);
  } else {
    bool dated = completionDate != nullptr && !completionDate->values.empty();
    if (dated) {
      t.setNumber(prop::kDateCompleted, completionDate->values[0].date);
    } else if (!t.hasNumber(prop::kDateCompleted)) {
      t.setNumber(prop::kDateCompleted, platform::wallClockMillis());
    }
    t.setNumber(prop::kComplete, 1);
  }
  return true;
}

}  // namespace vylo::pim
