// The native lists: capability tables, the common commit, removal and
// enumeration steps, list creation and the store connection.
#include "native/pim/pim_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "host/host_properties.h"
#include "native/pim/pim_export.h"

namespace vylo::pim {

using platform::PimProperties;
using platform::PimStore;

namespace {

// Serves commits, removals and enumeration from one shared store, which OPL_pim_open sets and
// OPL_pim_close drops. The lists keep no pointer to it but look it up on each operation, so these
// fail with kPimFailure while it is null. A list carries its kind and capability table, and the
// shared steps in PimList call the virtual putFields and exportItem for what differs by kind. Ids
// are 32-bit numbers here and hex text in uids, with 0 meaning no item.
std::unique_ptr<PimStore> store;

void appendWord(Bytes& out, uint32_t word) {
  // The highest byte goes first: 300 is written as 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

void appendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// A UID as the store's id: 1 to 8 hex digits; 0 for anything else.
uint32_t parseUid(const std::string& uid) {
  // The length limit keeps the shifts below within 32 bits.
  if (uid.empty() || uid.size() > 8) return 0;
  uint32_t id = 0;
  for (char c : uid) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return 0;
    // Each digit moves the earlier ones up by 4 bits: "1a2" gives 1, then 26, then 418. The text
    // "0" gives 0 as well, so it counts as invalid.
    id = id << 4 | static_cast<uint32_t>(digit);
  }
  return id;
}

// The property is asked for on each call, so the zone is not cached between items.
int32_t exportZone() { return zoneOffsetMinutes(OPL_os_getProperty("com.vylo.system.timezone")); }

}  // namespace

// The caller does not own the store. The pointer is null while closed, and ends with the next
// close or successful open.
PimStore* connectedStore() { return store.get(); }

// ---------------------------------------------------------------------------
// Capability tables

const PimList::FieldRow* PimList::row(int32_t field) const {
  for (const FieldRow& r : rows_) {
    // The pointer leads into rows_, so it must not outlive the list.
    if (r.field == field) return &r;
  }
  return nullptr;
}

int32_t PimList::maxValues(int32_t field) const {
  const FieldRow* r = row(field);
  return r != nullptr ? r->maxValues : 0;
}

Ints PimList::supportedFields() const {
  Ints fields;
  for (const FieldRow& r : rows_) fields.push_back(r.field);
  return fields;
}

Ints PimList::supportedRepeatRuleFields(int32_t) const { return {}; }

// Empty both for an unknown field and for a known one without attributes; maxValues tells them
// apart, being 0 just for the unknown one.
Ints PimList::supportedAttributes(int32_t field) const {
  const FieldRow* r = row(field);
  return r != nullptr ? r->attributes : Ints{};
}

Ints PimList::supportedArrayElements(int32_t field) const {
  const FieldRow* r = row(field);
  return r != nullptr ? r->elements : Ints{};
}

// Each row holds field, maxValues, attributes and elements. Field 100 thus takes up to 3 values,
// with attributes 8, 512 and 32 and elements 2 to 6.
ContactList::ContactList()
    : PimList(PimStore::kContacts, {{100, 3, {8, 512, 32}, {2, 3, 4, 5, 6}},
                                    {106, 5, {}, {0, 1, 2, 3, 4}},
                                    {105, 1, {}, {}},
                                    {103, 3, {8, 512, 128}, {}},
                                    {109, 1, {}, {}},
                                    {115, 8, {8, 512, 4, 16, 32, 1, 64, 2}, {}},
                                    {116, 1, {}, {}},
                                    {101, 1, {}, {}},
                                    {108, 1, {}, {}},
                                    {118, 1, {}, {}},
                                    {117, 1, {}, {}}}) {}

EventList::EventList()
    : PimList(PimStore::kEvents, {{107, 1, {}, {}},
                                  {108, 1, {}, {}},
                                  {103, 1, {}, {}},
                                  {104, 1, {}, {}},
                                  {101, 1, {}, {}},
                                  {106, 1, {}, {}},
                                  {102, 1, {}, {}},
                                  {100, 1, {}, {}}}) {}

Ints EventList::supportedRepeatRuleFields(int32_t frequency) const {
  // COUNT, INTERVAL and END for all; each frequency adds its own day or month field.
  switch (frequency) {
    case 16: return {32, 128, 64};
    case 17: return {32, 128, 64, 2};
    case 18: return {32, 128, 64, 1};
    case 19: return {32, 128, 64, 8};
    // Any other frequency, 0 included, supports no rule fields.
    default: return {};
  }
}

// Field numbers have their own row in each list: 103 takes 3 values in contacts but 1 here.
ToDoList::ToDoList()
    : PimList(PimStore::kTasks, {{107, 1, {}, {}},
                                 {108, 1, {}, {}},
                                 {101, 1, {}, {}},
                                 {104, 1, {}, {}},
                                 {100, 1, {}, {}},
                                 {103, 1, {}, {}},
                                 {105, 1, {}, {}},
                                 {102, 1, {}, {}}}) {}

// ---------------------------------------------------------------------------
// Commit, removal and enumeration

int32_t PimList::commitItem(const PimItemDescription& item, Bytes& result) {
  if (store == nullptr) return kPimFailure;
  PimProperties stored;
  uint32_t oid = 0;
  if (item.uid.empty()) {
    // Fields are checked before an id is spent.
    PimProperties probe;
    // Trying the fields on throwaway properties means that a refused item uses up no id.
    if (!putFields(item, probe)) return kPimFailure;
    oid = store->allocateId();
  } else {
    oid = parseUid(item.uid);
    // An existing item is read first, so putFields works on its stored properties instead of on an
    // empty set.
    if (oid == 0 || !store->read(kind_, oid, stored)) return kPimFailure;
  }
  // The order matters: nothing is written unless there is an id and all fields were accepted. A
  // new item's fields are put a second time here, now into the properties that are stored.
  if (oid == 0 || !putFields(item, stored) || !store->write(kind_, oid, stored)) return kPimFailure;
  result.clear();
  appendWord(result, 0xFFFFFFFFu);
  appendWord(result, 0xFFFFFFFFu);
  // Room for 8 digits and the closing 0, enough for the largest id, ffffffff.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%x", oid);
  appendText(result, hex);
  // The commit native reads the id as a C string, so this 0 byte must stay.
  result.push_back(0);
  return 0;
}

int32_t PimList::removeItem(const std::string& uid) {
  uint32_t oid = parseUid(uid);
  // An item that is not there is a failure, not a silent success.
  if (store == nullptr || oid == 0 || !store->exists(kind_, oid)) return kPimFailure;
  return store->remove(kind_, oid) ? 0 : kPimFailure;
}

int32_t PimList::itemAfter(uint32_t oid, Bytes& record) {
  if (store == nullptr) return kPimFailure;
  PimProperties stored;
  uint32_t next = store->itemAfter(kind_, oid, stored);
  // The end of the list and a failed read share this result, and record is left as it was.
  if (next == 0) return kPimFailure;
  std::string text = exportItem(next, stored, exportZone());
  record.clear();
  // The length counts UTF-8 bytes, not characters.
  appendWord(record, static_cast<uint32_t>(text.size()));
  appendText(record, text);
  return 0;
}

std::string ContactList::exportItem(uint32_t oid, const PimProperties& stored, int32_t zone) {
  return OPL_pim_exportContact(oid, stored, zone);
}

std::string EventList::exportItem(uint32_t oid, const PimProperties& stored, int32_t zone) {
  return OPL_pim_exportEvent(oid, stored, zone);
}

std::string ToDoList::exportItem(uint32_t oid, const PimProperties& stored, int32_t zone) {
  return OPL_pim_exportToDo(oid, stored, zone);
}

// ---------------------------------------------------------------------------
// Lists, names and the connection

PimList* createList(int32_t type, const char* name) {
  if (type < 1 || type > 3) return nullptr;
  // Types count from 1 and the store's lists from 0, so type 3 asks for list 2. The range check
  // above must come before this cast.
  const char* own = PimStore::listName(static_cast<PimStore::List>(type - 1));
  if (name != nullptr && *name != '\0' && std::strcmp(name, own) != 0) return nullptr;
  // The caller owns the new list and must delete it. Null can also mean that there was no memory
  // for it.
  if (type == 1) return new (std::nothrow) ContactList();
  if (type == 2) return new (std::nothrow) EventList();
  return new (std::nothrow) ToDoList();
}

bool listNames(int32_t type, Bytes& record) {
  if (type < 1 || type > 3) return false;
  std::string name = PimStore::listName(static_cast<PimStore::List>(type - 1));
  record.clear();
  // Each type has a single list, so the count is 1. A name of 8 bytes makes a record of 16.
  appendWord(record, 1);
  appendWord(record, static_cast<uint32_t>(name.size()));
  appendText(record, name);
  return true;
}

int32_t zoneOffsetMinutes(const char* id) {
  if (id == nullptr || std::strncmp(id, "GMT", 3) != 0) return 0;
  const char* rest = id + 3;
  if (*rest == '\0') return 0;  // "GMT" itself
  if (rest[0] != '+' && rest[0] != '-') return 0;
  int sign = rest[0] == '-' ? -1 : 1;
  // Hours has no value until number() sets it, which each path to the range check does. Minutes
  // stays 0 for the form with hours alone.
  int hours, minutes = 0;
  auto number = [](const std::string& text, int& out) {
    // One or two digits are taken; an empty text fails, which also turns "GMT+" into 0.
    if (text.empty() || text.size() > 2) return false;
    out = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  std::string body(rest + 1);
  size_t at = body.find(':');
  if (at != std::string::npos) {
    // Needs one or two digits before the colon and exactly two after it: "5:30" has the colon at 1
    // and a size of 4.
    if (at == 0 || at > 2 || body.size() != at + 3) return 0;
    if (!number(body.substr(0, at), hours) || !number(body.substr(at + 1), minutes)) return 0;
  } else if (body.size() == 3 || body.size() == 4) {
    // The last two digits are the minutes, so "530" and "0530" both mean 5 hours 30.
    if (!number(body.substr(0, body.size() - 2), hours) || !number(body.substr(body.size() - 2), minutes)) return 0;
  } else if (!number(body, hours)) {
    return 0;
  }
  if (hours > 23 || minutes > 59) return 0;
  // "GMT-03:30" gives -(3 * 60 + 30) = -210. The sign applies to the minutes too.
  return sign * (hours * 60 + minutes);
}

}  // namespace vylo::pim

int32_t OPL_pim_open() {
  using vylo::pim::store;
  using vylo::platform::PimStore;
  // Opened in a local first, so a failed open leaves the current store in place.
  auto opened = std::make_unique<PimStore>();
  if (!opened->open(PimStore::defaultRoot())) return vylo::pim::kPimFailure;
  store = std::move(opened);
  return 0;
}

int32_t OPL_pim_close() {
  // Lists that still exist are not deleted, but their store operations fail from here on. Closing
  // twice does no harm. Uses are not counted here, so the caller must close after the last one.
  vylo::pim::store.reset();
  return 0;
}
