// The look-and-feel's pending statics: what the Java side sets just before a
// creating native (the List's or ChoiceGroup's selection flags, the text of
// a TextBox or TextField, a DateField's date, a CustomItem's preferred size)
// and the window reads during that native's send.
//
// Their place in the static area differs between the library image and the
// test image, so they are found by name on the VM thread (resolvePendingStatics,
// called by the creating natives before the send) and read through the
// addresses found; a test without the class points them at storage of its own.
#pragma once

#include <cstdint>

#include "vm/object_layout.h"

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

// VM thread only: looks the statics up once their class is linked.
void resolvePendingStatics();
// A test's own storage; null goes back to what resolvePendingStatics found.
void usePendingStaticsForTests(const PendingStatics* storage);

ObjectHeader* pendingText();
ObjectHeader* pendingSelection();
bool pendingHasDate();
int32_t pendingDateHigh();
int32_t pendingDateLow();
int32_t pendingPrefWidth();
int32_t pendingPrefHeight();

}  // namespace vylo::form
