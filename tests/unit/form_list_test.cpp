// The list items in the headless form window, made from real Java objects of
// the class library (fields set directly) through the form natives: what the
// user's taps and keys report (read back from the window's trace), the
// popup dialog of a POPUP group, and the contents changes meanwhile. This
// thread plays the VM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_choice_group.h"
#include "native/form/items/native_list.h"
#include "native/form/native_form.h"
#include "native/form/pending_statics.h"
#include "tests/unit/form_window_fixture.h"
#include "native/ui/main_window.h"
#include "platform/wsys/dialog.h"
#include "platform/wsys/gesture.h"
#include "platform/wsys/menu.h"
#include "platform/wsys/input.h"
#include "platform/wsys/list_view.h"
#include "platform/wsys/message.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"
#include "tests/unit/java_objects.h"
#include "vm/vm_start.h"

using vylo::ObjectHeader;

extern "C" {
void OPL_form_showList(ObjectHeader*);
void OPL_form_showForm(ObjectHeader*);
void OPL_form_removeCurrent(ObjectHeader*);
int32_t OPL_form_getCurrentId();
void OPL_form_createChoiceGroup(ObjectHeader*);
int32_t OPL_form_finishItemCreation(ObjectHeader*);
void OPL_form_insertItem(ObjectHeader*, ObjectHeader*, int32_t, int32_t);
void OPL_form_choiceGroupSetContents(ObjectHeader*, ObjectHeader*, ObjectHeader*, int32_t, int32_t);
}

namespace {

using namespace vylo::wsys;
using namespace vylo::form;
namespace layout = vylo::romlayout;
using namespace vylo::test_objects;
using namespace vylo::test_form;


class FormListTest : public FormWindowFixture {
 protected:
  FormListTest() : FormWindowFixture("form-list") {}
  // The upcalls traced since the last call.
  Lines upcalls() { return freshTraceLines({"upcall "}); }
  // The upcalls of these sub-codes only.
  Lines upcallsOf(std::initializer_list<int> subCodes) {
    Lines out;
    for (const std::string& line : upcalls())
      for (int code : subCodes)
        if (line.rfind("upcall " + std::to_string(code) + " ", 0) == 0) out.push_back(line);
    return out;
  }
  static void tapKey(int32_t key) {
    inputSink()->key(key, true);
    inputSink()->key(key, false);
  }
  // A pen tap at the middle of a row of an item's window (screen coordinates).
  static void tapRow(HWND item, int32_t row, int32_t rowHeight) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(item, &r);
    const int32_t y = r.top + 2 + row * rowHeight + rowHeight / 2;
    inputSink()->pen(PenAction::kDown, r.left + 30, y);
    inputSink()->pen(PenAction::kUp, r.left + 30, y);
  }

  // The look-and-feel's selection flags for the next creation.
  void pendingFlags(const std::vector<uint8_t>& values) {
    vylo::ArrayObject* a =
        vylo::Heap::newArrayOrNull(static_cast<int32_t>(values.size()), vylo::KnownClass::BooleanArray);
    for (size_t i = 0; i < values.size(); i++) vylo::arrayData<uint8_t>(a)[i] = values[i];
    selection_ = &a->header;
  }
  // A choice model of that type holding the texts, no images.
  static ObjectHeader* model(int32_t type, const std::vector<const char*>& texts) {
    ObjectHeader* m = lcdui(type == 2 ? "MultipleChoiceModel" : "ExclusiveChoiceModel");
    std::vector<ObjectHeader*> strings, none;
    for (const char* t : texts) {
      strings.push_back(string(t));
      none.push_back(nullptr);
    }
    field<int32_t>(m, layout::ChoiceModel::field_choiceType) = type;
    field<ObjectHeader*>(m, layout::ChoiceModel::field_strings) = objectList(strings);
    field<ObjectHeader*>(m, layout::ChoiceModel::field_images) = objectList(none);
    field<ObjectHeader*>(m, layout::ChoiceModel::field_snapshots) = objectList(none);
    return m;
  }
  // A ChoiceGroup of that type in a shown Form, with the focus; its id.
  int32_t showGroup(int32_t type, const std::vector<const char*>& texts, const std::vector<uint8_t>& flags) {
    OPL_form_removeCurrent(nullptr);
    ObjectHeader* form = lcdui("Form");
    field<ObjectHeader*>(form, layout::Displayable::field_commands) = objectList({});
    OPL_form_showForm(form);
    group_ = lcdui("ChoiceGroup");
    field<ObjectHeader*>(group_, layout::Item::field_commands) = objectList({});
    field<ObjectHeader*>(group_, layout::ChoiceGroup::field_model) = model(type, texts);
    pendingFlags(flags);
    OPL_form_createChoiceGroup(group_);
    const int32_t id = OPL_form_finishItemCreation(group_);
    field<ObjectHeader*>(group_, layout::Item::field_data) = integer(id);
    idle();
    upcalls();
    return id;
  }
  static HWND windowOfId(int32_t id) { return itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow(); }

  ObjectHeader* group_ = nullptr;
};

// The select command among three others; a tap commits on the pen going
// down and again on the click, then hands the select command over once.
TEST_F(FormListTest, ImplicitListReportsTapsAndEnterAndRunsItsSelectCommand) {
  ObjectHeader* select = command("Pick", 113);
  ObjectHeader* l = lcdui("List");
  field<ObjectHeader*>(l, layout::Displayable::field_commands) =
      objectList({select, command("A", 114), command("B", 115), command("C", 116)});
  field<ObjectHeader*>(l, layout::List::field_model) = model(3, {"One", "Two", "Three"});
  field<ObjectHeader*>(l, layout::List::field_selectCommand) = select;
  pendingFlags({0, 0, 0});
  OPL_form_showList(l);
  const int32_t id = OPL_form_getCurrentId();
  ASSERT_NE(id, 0);
  idle();
  upcalls();
  const std::string screen = std::to_string(id);

  tapRow(windowOfId(id), 1, NativeList::kRowHeight);
  idle();
  EXPECT_EQ(upcallsOf({1, 11}), (Lines{"upcall 11 listSelection " + screen + " 1 1",
                                       "upcall 11 listSelection " + screen + " 1 1",
                                       "upcall 1 screenCommand " + screen + " 113"}));
  tapKey(vk::kDown);
  tapKey(vk::kReturn);
  idle();
  EXPECT_EQ(upcallsOf({1, 11}), (Lines{"upcall 11 listSelection " + screen + " 2 1",
                                       "upcall 1 screenCommand " + screen + " 113"}));
}

// A hold on a row commits it once and shows the screen's commands; the
// one chosen there is delivered, the lift that follows is dropped.
TEST_F(FormListTest, TapAndHoldShowsTheScreenCommands) {
  setGestureHoldMs(100);
  ObjectHeader* l = lcdui("List");
  field<ObjectHeader*>(l, layout::Displayable::field_commands) = objectList({command("A", 113), command("B", 114)});
  field<ObjectHeader*>(l, layout::List::field_model) = model(3, {"One", "Two", "Three"});
  pendingFlags({0, 0, 0});
  OPL_form_showList(l);
  const int32_t id = OPL_form_getCurrentId();
  idle();
  upcalls();
  RECT r{0, 0, 0, 0};
  GetWindowRect(windowOfId(id), &r);
  const int32_t y = r.top + 2 + NativeList::kRowHeight + NativeList::kRowHeight / 2;
  inputSink()->pen(PenAction::kDown, r.left + 30, y);
  EXPECT_TRUE(waitUntil([] { return trackedPopupWindow() != nullptr; }));
  tapKey(vk::kDown);
  tapKey(vk::kReturn);
  inputSink()->pen(PenAction::kUp, r.left + 30, y);
  idle();
  setGestureHoldMs(0);
  const std::string screen = std::to_string(id);
  EXPECT_EQ(upcallsOf({1, 11}),
            (Lines{"upcall 11 listSelection " + screen + " 1 1", "upcall 1 screenCommand " + screen + " 114"}));
}

// MULTIPLE toggles and reports the new flag; EXCLUSIVE reports 1 even for
// the row already selected.
TEST_F(FormListTest, GroupTapsReportTheNewFlag) {
  struct Case {
    int32_t type;
    std::vector<uint8_t> flags;
    int32_t row;
    const char* flag;
  };
  const Case cases[] = {{2, {0, 1, 0}, 1, "0"}, {2, {0, 1, 0}, 2, "1"}, {1, {0, 1, 0}, 1, "1"}, {1, {0, 1, 0}, 0, "1"}};
  for (const Case& c : cases) {
    const int32_t id = showGroup(c.type, {"One", "Two", "Three"}, c.flags);
    tapRow(windowOfId(id), c.row, NativeChoiceGroup::kRowHeight);
    idle();
    EXPECT_EQ(upcallsOf({17}),
              Lines{"upcall 17 choiceSelection " + std::to_string(id) + " " + std::to_string(c.row) + " " + c.flag})
        << c.type << " row " << c.row;
  }
}

// Enter opens the dialog on the selection; DOWN and Enter choose the next
// row; Back cancels with nothing posted; a contents change ends it unanswered.
TEST_F(FormListTest, PopupDialogChoosesCancelsAndEndsOnAContentsChange) {
  const int32_t id = showGroup(4, {"One", "Two", "Three"}, {0, 1, 0});
  const std::string prefix = "upcall 17 choiceSelection " + std::to_string(id) + " ";
  auto dialogShown = [] { return formWindow().openPopupDialog != nullptr && IsWindow(formWindow().openPopupDialog); };

  tapKey(vk::kReturn);
  ASSERT_TRUE(waitUntil(dialogShown));
  idle();
  tapKey(vk::kDown);
  tapKey(vk::kReturn);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{prefix + "2 1"});

  tapKey(vk::kReturn);
  ASSERT_TRUE(waitUntil(dialogShown));
  idle();
  tapKey(vk::kBack);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{});

  tapKey(vk::kReturn);
  ASSERT_TRUE(waitUntil(dialogShown));
  idle();
  OPL_form_choiceGroupSetContents(group_, string("Four"), nullptr, 3, 0);
  idle();
  EXPECT_FALSE(dialogShown());
  tapKey(vk::kReturn);  // reopens: the dialog above has ended
  ASSERT_TRUE(waitUntil(dialogShown));
  idle();
  tapKey(vk::kBack);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{});
}

// DOWN moves the mark inside the group (posting nothing); Enter selects.
TEST_F(FormListTest, KeysMoveInsideTheGroupBeforeEnterSelects) {
  const int32_t id = showGroup(1, {"One", "Two", "Three"}, {1, 0, 0});
  tapKey(vk::kDown);
  tapKey(vk::kDown);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{});
  tapKey(vk::kReturn);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{"upcall 17 choiceSelection " + std::to_string(id) + " 2 1"});
}

// A tap on the POPUP that has the focus opens it; a tap on a row chooses.
TEST_F(FormListTest, ATapOnTheFocusedPopupOpensIt) {
  const int32_t id = showGroup(4, {"One", "Two", "Three"}, {1, 0, 0});
  tapRow(windowOfId(id), 0, NativeChoiceGroup::kRowHeight);
  ASSERT_TRUE(waitUntil([] { return formWindow().openPopupDialog != nullptr && IsWindow(formWindow().openPopupDialog); }));
  idle();
  HWND popupList = GetWindow(formWindow().openPopupDialog, GW_CHILD);
  ASSERT_NE(popupList, nullptr);
  tapRow(popupList, 1, 24);
  idle();
  EXPECT_EQ(upcallsOf({17}), Lines{"upcall 17 choiceSelection " + std::to_string(id) + " 1 1"});
}

TEST_F(FormListTest, AnEmptyPopupOpensNothing) {
  showGroup(4, {}, {});
  formWindow().openPopupDialog = nullptr;
  tapKey(vk::kReturn);
  idle();
  EXPECT_EQ(formWindow().openPopupDialog, nullptr);
  EXPECT_EQ(upcallsOf({17}), Lines{});
}

}  // namespace
