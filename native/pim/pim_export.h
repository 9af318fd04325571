// The texts of stored items: one vCard 2.1 or vCalendar 1.0 object each,
// UTF-8, lines ended by CR LF. Dates are written as local time of the zone
// given in minutes east of UTC.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pim_item_file.h"

namespace vylo::pim {

std::string OPL_pim_exportContact(uint32_t oid, const platform::PimProperties& contact, int32_t zoneMinutes);
std::string OPL_pim_exportEvent(uint32_t oid, const platform::PimProperties& event, int32_t zoneMinutes);
std::string OPL_pim_exportToDo(uint32_t oid, const platform::PimProperties& task, int32_t zoneMinutes);

// Building blocks, shared with the tests.
namespace vtext {
// "name[;parameters]:value\r\n", or "" for an empty value. A value the
// reader would cut short (CR or LF) or, for TEL, refuse is written
// quoted-printable with its charset.
std::string line(const std::string& name, const std::string& parameters, const std::string& value);
// The DESCRIPTION value: quoted-printable with soft breaks after 64 characters.
std::string quotedPrintable(const std::string& utf8);
// A structured element (N, ADR): ";" and "\" escaped with "\".
std::string element(const std::string& text);
// YYYYMMDDTHHMMSS of a UTC time in the zone.
std::string dateTime(int64_t utcMillis, int32_t zoneMinutes);
}  // namespace vtext

}  // namespace vylo::pim
