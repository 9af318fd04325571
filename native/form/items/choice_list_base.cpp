/*
 * Holds the elements of a choice list with their flags and turns each change into calls on the
 * list view's hooks. The flags and elements are updated before the redraw and row count hooks run,
 * so a view drawing from them sees the new state. Creation and content edits derive selectedIndex
 * from the flags again, while SetSelected moves it directly.
 */
#include "native/form/items/choice_list_base.h"

#include <algorithm>
#include <utility>

namespace vylo::form {

ChoiceListBase::~ChoiceListBase() = default;

int32_t ChoiceListBase::LastFlagged() const {
  // Only the low byte counts, so a value of 0x100 is not flagged. Flags 1, 0, 1 give 2.
  for (int32_t i = static_cast<int32_t>(elements.size()) - 1; i >= 0; --i)
    if ((elements[static_cast<size_t>(i)].selected & 0xFF) != 0) return i;
  return -1;
}

int32_t ChoiceListBase::RowCount() const {
  return choiceType == kChoicePopup ? 1 : static_cast<int32_t>(elements.size());
}

void ChoiceListBase::SetElements(std::vector<ChoiceElement> fresh) {
  elements = std::move(fresh);
  selectedIndex = LastFlagged();
  SetRowCount(RowCount());
}

bool ChoiceListBase::FlagAfterActivation(int32_t row) const {
  if (choiceType != kChoiceMultiple) return true;
  return IsRow(row) && (elements[static_cast<size_t>(row)].selected & 0xFF) == 0;
}

void ChoiceListBase::SetSelected(int32_t index, bool selected) {
  if (!IsRow(index)) return;
  ChoiceElement& element = elements[static_cast<size_t>(index)];
  if (choiceType == kChoiceMultiple) {
    element.selected = selected ? 1 : 0;
    RedrawRows(index, index);
    return;
  }
  if (!selected) return;
  if (index == selectedIndex && element.selected != 0) return;
  element.selected = 1;
  if (IsRow(selectedIndex) && selectedIndex != index) {
    elements[static_cast<size_t>(selectedIndex)].selected = 0;
    RedrawRows(selectedIndex, selectedIndex);
  }
  selectedIndex = index;
  // A popup's single row shows the selected element, so index is no row number there and the whole
  // list is repainted.
  switch (choiceType) {
    case kChoiceImplicit: MarkRow(index); break;
    case kChoicePopup: InvalidateList(); break;
    default: RedrawRows(index, index); break;
  }
}

void ChoiceListBase::SetContents(const char16_t* text, int32_t textLength, const ChoiceElement* image,
                                 int32_t index, int32_t count) {
  const int32_t size = static_cast<int32_t>(elements.size());
  if (index < 0 || index > size) return;
  OnContentsChanging();
  // With 5 elements, index 3 and count 9, 2 are removed.
  const int32_t removed = std::clamp(count, 0, size - index);
  elements.erase(elements.begin() + index, elements.begin() + index + removed);
  if (text != nullptr) {
    ChoiceElement added;
    if (image != nullptr) {
      added.image = image->image;
      added.imageWidth = image->imageWidth;
      added.imageHeight = image->imageHeight;
    }
    added.text.assign(text, static_cast<size_t>(std::max(textLength, 0)));
    elements.insert(elements.begin() + index, std::move(added));
  }
  selectedIndex = LastFlagged();
  // One element swapped for another leaves the row count and the other rows unchanged.
  if (removed == 1 && text != nullptr) {
    if (choiceType == kChoicePopup) {
      InvalidateList();
    } else {
      RedrawRows(index, index);
    }
    return;
  }
  SetRowCount(RowCount());
  if (choiceType == kChoicePopup) {
    InvalidateList();
  } else if (!elements.empty()) {
    // Rows from index down have shifted. If the last of 5 was removed, index 4 is limited to row
    // 3.
    RedrawRows(std::min(index, static_cast<int32_t>(elements.size()) - 1), static_cast<int32_t>(elements.size()) - 1);
  }
}

}  // namespace vylo::form
