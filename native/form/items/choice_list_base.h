// What the three list items share (the List screen, a ChoiceGroup, the list
// of the popup dialog): the elements and their flags kept on the native
// side, the choice type, the element the exclusive types consider selected,
// and the marquee of a selected row too wide for its text.
//
// Invariant kept after every change (creation, SetSelected, SetContents):
// for the exclusive types selectedIndex is the last element whose flag is
// set, -1 when none; so a later selection clears the old flag and a closed
// POPUP shows its selection.
//
// The logic lives here; what it does to the list view goes through the
// hooks, which each item class answers with its list view (and a test with
// a record of the calls).
#pragma once

#include <cstdint>
#include <vector>

#include "native/form/items/choice_element.h"
#include "native/form/items/marquee.h"

namespace vylo::form {

class ChoiceListBase {
 public:
  virtual ~ChoiceListBase();

  // Creation: the elements in order; selectedIndex from their flags.
  void SetElements(std::vector<ChoiceElement> fresh);
  // MULTIPLE stores the flag; the other types act on true only.
  void SetSelected(int32_t index, bool selected);
  // Removes count elements from index, then inserts one (text, image) there
  // unless text is null. Out-of-range parts are ignored.
  void SetContents(const char16_t* text, int32_t textLength, const ChoiceElement* image, int32_t index,
                   int32_t count);
  // The new flag a tap or Enter on the row gives: the inverse for MULTIPLE.
  bool FlagAfterActivation(int32_t row) const;
  bool IsRow(int32_t row) const { return row >= 0 && row < static_cast<int32_t>(elements.size()); }
  // The rows the list view shows: one for a POPUP.
  int32_t RowCount() const;
  // The last flagged element, -1 when none.
  int32_t LastFlagged() const;

  bool listHandled = false;  // the list's message handler handled the current message
  std::vector<ChoiceElement> elements;
  int32_t choiceType = kChoiceImplicit;
  int32_t selectedIndex = -1;
  MarqueeState marquee;

 protected:
  // Before SetContents changes the elements.
  virtual void OnContentsChanging() {}
  // The list view's side of a change.
  virtual void RedrawRows(int32_t first, int32_t last) = 0;
  virtual void MarkRow(int32_t row) = 0;  // selected and focused state
  virtual void InvalidateList() = 0;
  virtual void SetRowCount(int32_t count) = 0;
};

}  // namespace vylo::form
