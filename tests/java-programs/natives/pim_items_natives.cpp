// Natives of the PIM item programs: the text the store exports for a stored
// item, so that a program sees what its commit wrote, and a stored item
// damaged so that the reader rejects its record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "native/pim/pim_list.h"
#include "platform/pim_store.h"
#include "vm/upcalls.h"

extern "C" {

// The export of the item of the given hex uid in the default list of the
// type, or null when the store has no such item.
vylo::StringObject* vylo_test_PimItems_storedExport(int32_t type, vylo::StringObject* uid) {
  char hex[16];
  if (uid == nullptr || Vylo_StringToUTF8(uid, hex, sizeof hex) < 0) return nullptr;
  uint32_t oid = static_cast<uint32_t>(std::strtoul(hex, nullptr, 16));
  std::string text;
  {
    std::unique_ptr<vylo::pim::PimList> list(vylo::pim::createList(type, nullptr));
    vylo::pim::Bytes record;
    // Ids only grow: the item after oid - 1 is oid itself when it exists.
    if (list == nullptr || oid == 0 || list->itemAfter(oid - 1, record) == vylo::pim::kPimFailure) return nullptr;
    if (record.size() > 4) text.assign(reinterpret_cast<const char*>(record.data()) + 4, record.size() - 4);
  }
  if (text.find("UID:" + std::string(hex) + "\r\n") == std::string::npos) return nullptr;
  return Vylo_NewStringUTF(text.c_str());
}

}  // extern "C"

extern "C" {

// Makes the stored item of the given hex uid one the reader rejects: its
// name becomes bytes that are not UTF-8. False when there is no such item.
int32_t vylo_test_PimEnumeration_damageStored(int32_t type, vylo::StringObject* uid) {
  char hex[16];
  if (uid == nullptr || type < 1 || type > 3 || Vylo_StringToUTF8(uid, hex, sizeof hex) < 0) return 0;
  auto list = static_cast<vylo::platform::PimStore::List>(type - 1);
  uint32_t oid = static_cast<uint32_t>(std::strtoul(hex, nullptr, 16));
  vylo::platform::PimStore store;
  vylo::platform::PimProperties item;
  if (!store.open(vylo::platform::PimStore::defaultRoot()) || !store.read(list, oid, item)) return 0;
  item.set(type == 1 ? "FileAs" : "Subject", "\xff\xfe not text");
  return store.write(list, oid, item) ? 1 : 0;
}

}  // extern "C"
