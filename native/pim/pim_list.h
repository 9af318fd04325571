// The back end of the PIM natives: the native lists over the file store
// (platform/pim_store.h), their capability tables, and the connection.
//
// Results follow the natives' convention: kPimFailure (-128) for a failure;
// byte results are records the natives copy into Java arrays as they are:
//   name list   count, then per name its length and its bytes (big-endian words)
//   item record length, then one vCard 2.1 or vCalendar 1.0 text in UTF-8
//   commit      two words -1, then the object id in lower-case hex and a 0 byte
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "native/pim/pim_item_description.h"
#include "platform/pim_store.h"

namespace vylo::pim {

constexpr int32_t kPimFailure = -128;

using Bytes = std::vector<uint8_t>;
using Ints = std::vector<int32_t>;

class PimList {
 public:
  virtual ~PimList() = default;

  virtual int32_t commitItem(const PimItemDescription& item, Bytes& result);
  int32_t maxValues(int32_t field) const;
  Ints supportedFields() const;
  virtual Ints supportedRepeatRuleFields(int32_t frequency) const;
  Ints supportedAttributes(int32_t field) const;
  Ints supportedArrayElements(int32_t field) const;
  int32_t removeItem(const std::string& uid);
  // The record of the first stored item whose id is above oid (0: the
  // first item); ids only grow, so this survives the deletion of oid.
  int32_t itemAfter(uint32_t oid, Bytes& record);

  const char* name() const { return platform::PimStore::listName(kind_); }
  platform::PimStore::List kind() const { return kind_; }

  // A field's row of the capability table.
  struct FieldRow {
    int32_t field;
    int32_t maxValues;
    Ints attributes;
    Ints elements;
  };

 protected:
  PimList(platform::PimStore::List kind, std::vector<FieldRow> rows) : kind_(kind), rows_(std::move(rows)) {}
  // Writes the item's fields into the stored properties; false fails the commit.
  virtual bool putFields(const PimItemDescription& item, platform::PimProperties& stored) = 0;
  virtual std::string exportItem(uint32_t oid, const platform::PimProperties& stored, int32_t zoneMinutes) = 0;

 private:
  const FieldRow* row(int32_t field) const;

  platform::PimStore::List kind_;
  std::vector<FieldRow> rows_;
};

class ContactList : public PimList {
 public:
  ContactList();

 protected:
  bool putFields(const PimItemDescription& item, platform::PimProperties& stored) override;
  std::string exportItem(uint32_t oid, const platform::PimProperties& stored, int32_t zoneMinutes) override;
};

class EventList : public PimList {
 public:
  EventList();
  Ints supportedRepeatRuleFields(int32_t frequency) const override;

 protected:
  bool putFields(const PimItemDescription& item, platform::PimProperties& stored) override;
  std::string exportItem(uint32_t oid, const platform::PimProperties& stored, int32_t zoneMinutes) override;
};

class ToDoList : public PimList {
 public:
  ToDoList();

 protected:
  bool putFields(const PimItemDescription& item, platform::PimProperties& stored) override;
  std::string exportItem(uint32_t oid, const platform::PimProperties& stored, int32_t zoneMinutes) override;
};

// The list of a type (1 contacts, 2 events, 3 to-dos) and name (null or
// empty for the type's default list, else the list's own name); null for
// any other type or name.
PimList* createList(int32_t type, const char* name);
// The name-list record of a type; false for a type other than 1 to 3.
bool listNames(int32_t type, Bytes& record);

// The minutes east of UTC of a time zone ID as the Java side reads it:
// "GMT", "GMT+h", "GMT-hh", "GMT+hhmm" or "GMT+hh:mm"; 0 for anything else.
int32_t zoneOffsetMinutes(const char* id);

// The store the lists work on; open between OPL_pim_open and OPL_pim_close.
platform::PimStore* connectedStore();

}  // namespace vylo::pim

extern "C" {
// Opens the store in the home directory: 0, or -128 when it cannot.
int32_t OPL_pim_open();
int32_t OPL_pim_close();
}
