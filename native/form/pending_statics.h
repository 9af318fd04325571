// The look-and-feel's pending statics: what the Java side sets just before a
// creating native (the List's or ChoiceGroup's selection flags, the text of
// a TextBox or TextField, a DateField's date, a CustomItem's preferred size)
// and the window reads during that native's send.
//
// Their place in the static area differs between the library image and the
// test image, so they are read through the symbols each image defines for
// them; a unit test may point them at storage of its own.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo::form {

// Where each static lives; a null address reads as null, false or 0.
struct PendingStatics {
  ObjectHeader** text = nullptr;        // String
  ObjectHeader** selection = nullptr;   // boolean[]
  uint8_t* hasDate = nullptr;           // boolean: its low byte
  int32_t* dateHigh = nullptr;
  int32_t* dateLow = nullptr;
  int32_t* prefWidth = nullptr;
  int32_t* prefHeight = nullptr;
};

// A test's own storage; null goes back to the image's statics.
void usePendingStaticsForTests(const PendingStatics* storage);

ObjectHeader* pendingText();
ObjectHeader* pendingSelection();
bool pendingHasDate();
int32_t pendingDateHigh();
int32_t pendingDateLow();
int32_t pendingPrefWidth();
int32_t pendingPrefHeight();

}  // namespace vylo::form
