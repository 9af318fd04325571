// The names of the properties the store keeps per item, and the contact's
// tables that tie attributes to properties (shared by commit and export).
#pragma once

#include <cstdint>

namespace vylo::pim {

namespace prop {
constexpr const char* kFileAs = "FileAs";
constexpr const char* kCompanyName = "CompanyName";
constexpr const char* kJobTitle = "JobTitle";
constexpr const char* kBirthday = "Birthday";
constexpr const char* kBody = "Body";
constexpr const char* kWebPage = "WebPage";
constexpr const char* kSubject = "Subject";
constexpr const char* kLocation = "Location";
constexpr const char* kSensitivity = "Sensitivity";
constexpr const char* kStart = "Start";
constexpr const char* kEnd = "End";
constexpr const char* kReminderSet = "ReminderSet";
constexpr const char* kReminderMinutes = "ReminderMinutesBeforeStart";
constexpr const char* kRecurrenceType = "RecurrenceType";
constexpr const char* kInterval = "Interval";
constexpr const char* kOccurrences = "Occurrences";
constexpr const char* kDayOfWeekMask = "DayOfWeekMask";
constexpr const char* kDayOfMonth = "DayOfMonth";
constexpr const char* kMonthOfYear = "MonthOfYear";
constexpr const char* kPatternEndDate = "PatternEndDate";
constexpr const char* kNoEndDate = "NoEndDate";
constexpr const char* kDueDate = "DueDate";
constexpr const char* kImportance = "Importance";
constexpr const char* kComplete = "Complete";
constexpr const char* kDateCompleted = "DateCompleted";
}  // namespace prop

// NAME elements FAMILY, GIVEN, OTHER, PREFIX, SUFFIX.
constexpr const char* kNameElements[5] = {"LastName", "FirstName", "MiddleName", "Title", "Suffix"};

// One address per attribute; elements STREET to COUNTRY (indexes 2 to 6).
struct AddressProperties {
  int32_t attribute;
  const char* parameter;
  const char* elements[5];
};
constexpr AddressProperties kAddresses[] = {
    {8, "HOME", {"HomeAddressStreet", "HomeAddressCity", "HomeAddressState", "HomeAddressPostalCode",
                 "HomeAddressCountry"}},
    {512, "WORK", {"BusinessAddressStreet", "BusinessAddressCity", "BusinessAddressState",
                   "BusinessAddressPostalCode", "BusinessAddressCountry"}},
    {32, "X-VYLO-OTHER", {"OtherAddressStreet", "OtherAddressCity", "OtherAddressState", "OtherAddressPostalCode",
                          "OtherAddressCountry"}},
};

// An attribute's properties: a commit writes both, the export reads the
// first and falls back to the second.
struct AttributeProperties {
  int32_t attribute;
  const char* parameter;
  const char* first;
  const char* second;
};
constexpr AttributeProperties kEmails[] = {
    {8, "HOME", "Email3Address", nullptr},
    {512, "WORK", "Email2Address", nullptr},
    {128, "PREF", "Email1Address", nullptr},
};
constexpr AttributeProperties kPhones[] = {
    {8, "HOME", "HomeTelephoneNumber", nullptr},
    {512, "WORK", "BusinessTelephoneNumber", nullptr},
    {4, "FAX", "BusinessFaxNumber", "HomeFaxNumber"},
    {16, "CELL", "MobileTelephoneNumber", nullptr},
    {32, "X-VYLO-OTHER", "Home2TelephoneNumber", "Business2TelephoneNumber"},
    {1, "X-VYLO-ASST", "AssistantTelephoneNumber", nullptr},
    {64, "PAGER", "PagerNumber", nullptr},
    {2, "CAR", "CarTelephoneNumber", nullptr},
};

}  // namespace vylo::pim
