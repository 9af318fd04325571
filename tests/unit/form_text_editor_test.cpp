// The text editors: the numeric filter and the LF / CR LF translation as
// tables, then TextBox screens and a TextField in the headless form window,
// made from real Java objects (fields set directly) through the form
// natives, typed through the input sink and read back from the upcalls in
// the window's trace. This thread plays the VM.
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
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "native/form/items/native_text_box.h"
#include "native/form/items/text_editor_base.h"
#include "native/form/native_form.h"
#include "native/form/pending_statics.h"
#include "tests/unit/form_window_fixture.h"
#include "native/ui/main_window.h"
#include "platform/wsys/dialog.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"
#include "vm/vm_start.h"

using vylo::ObjectHeader;

extern "C" {
void OPL_form_showTextBox(ObjectHeader*);
void OPL_form_showForm(ObjectHeader*);
void OPL_form_removeCurrent(ObjectHeader*);
int32_t OPL_form_getCurrentId();
void OPL_form_createTextField(ObjectHeader*);
int32_t OPL_form_finishItemCreation(ObjectHeader*);
void OPL_form_insertItem(ObjectHeader*, ObjectHeader*, int32_t, int32_t);
}

namespace {

using namespace vylo::wsys;
using namespace vylo::form;
namespace layout = vylo::romlayout;
using namespace vylo::test_form;

// ------------------------------------------------------------ the tables

TEST(TextEditorFilter, NumericPhoneAndDecimalCharacters) {
  struct Case {
    int32_t kind;
    const char16_t* text;
    uint32_t selStart, selEnd;
    char16_t typed;
    bool accepted;
  };
  const Case cases[] = {
      {kKindNumeric, u"12", 0, 0, u'-', true},     // a leading minus passes to the control
      {kKindNumeric, u"12", 1, 1, u'-', false},    // only at the start
      {kKindNumeric, u"-12", 0, 0, u'-', false},   // one sign
      {kKindNumeric, u"-12", 0, 0, u'3', false},   // nothing before the sign
      {kKindNumeric, u"-12", 1, 1, u'3', true},
      {kKindNumeric, u"-12", 0, 1, u'3', true},    // a digit over the selected sign
      {kKindNumeric, u"", 0, 0, u'.', false},
      {kKindNumeric, u"", 0, 0, u'a', false},
      {kKindNumeric, u"1", 1, 1, 8, true},         // Backspace is a control character
      {kKindDecimal, u"1.5", 3, 3, u'.', false},   // a second point, wherever the caret is
      {kKindDecimal, u"1.5", 0, 0, u'.', false},
      {kKindDecimal, u"1.5", 1, 2, u'.', true},    // unless the first one is selected
      {kKindDecimal, u"", 0, 0, u'.', true},
      {kKindDecimal, u"", 0, 0, u'-', true},
      {kKindDecimal, u"-1", 0, 0, u'.', false},
      {kKindDecimal, u"-1", 2, 2, u'.', true},
      {kKindDecimal, u"1", 1, 1, u'-', false},
      {kKindDecimal, u"1", 0, 0, u'e', false},
      {kKindPhoneNumber, u"", 0, 0, u'a', false},
      {kKindPhoneNumber, u"12", 2, 2, u'Z', false},
      {kKindPhoneNumber, u"", 0, 0, u'+', true},
      {kKindPhoneNumber, u"1", 1, 1, u'#', true},
      {kKindPhoneNumber, u"1", 1, 1, u'(', true},
      {kKindAny, u"", 0, 0, u'a', true},
      {kKindEmailAddr | kConstraintPassword, u"", 0, 0, u'@', true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editorAccepts(c.kind, c.text, c.selStart, c.selEnd, c.typed), c.accepted)
        << "kind " << c.kind << " char " << static_cast<int>(c.typed) << " at " << c.selStart << "-" << c.selEnd;
  }
}

TEST(TextEditorText, LineBreaksTranslateBothWays) {
  EXPECT_EQ(withCrLf(u"a\nb\n"), u"a\r\nb\r\n");
  EXPECT_EQ(withCrLf(u"a\r\nb"), u"a\r\nb");  // already a pair
  EXPECT_EQ(withLineFeeds(u"a\r\nb\r\n"), u"a\nb\n");
  EXPECT_EQ(withLineFeeds(u"a\rb"), u"a\rb");  // a lone CR stays
  EXPECT_EQ(lineBreaksIn(u"a\r\n\r\nb"), 2u);
}

TEST(TextEditorText, PositionsMapByTheLineFeedsBeforeThem) {
  const std::u16string control = u"a\r\nb\r\n\r\nc";  // "a", LF, "b", LF, LF, "c"
  const uint32_t text[] = {0, 1, 2, 3, 4, 5, 6};
  const uint32_t inControl[] = {0, 1, 3, 4, 6, 8, 9};
  for (size_t i = 0; i < 7; i++) {
    EXPECT_EQ(controlPosition(control, text[i]), inControl[i]) << text[i];
    EXPECT_EQ(textPosition(control, inControl[i]), text[i]) << inControl[i];
  }
  EXPECT_EQ(controlPosition(control, 40), control.size());  // past the end: the end
  EXPECT_EQ(textPosition(control, 2), 1u);                  // between CR and LF: before the break
}

// ------------------------------------------------------- the form window

template <typename T>
T& field(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}


constexpr int32_t kPassword = kConstraintPassword;

class FormTextEditorTest : public FormWindowFixture {
 protected:
  FormTextEditorTest() : FormWindowFixture("form-text") {}
  // The text upcalls (8 and 13) traced since the last call.
  Lines upcalls() { return freshTraceLines({"upcall 8 ", "upcall 13 "}); }
  void type(const std::u16string& chars) {
    for (char16_t c : chars) inputSink()->character(c);
    idle();
  }
  static void tapKey(int32_t key) {
    inputSink()->key(key, true);
    inputSink()->key(key, false);
  }

  static ObjectHeader* make(const char* className) {
    ObjectHeader* o = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName(className, true));
    EXPECT_NE(o, nullptr) << className;
    return o;
  }
  static ObjectHeader* lcdui(const char* simpleName) {
    return make((std::string("javax.microedition.lcdui.") + simpleName).c_str());
  }
  static ObjectHeader* string(const char* text) { return &vylo::JavaString::fromAsciiOrNull(text)->header; }
  static ObjectHeader* emptyList() {
    ObjectHeader* l = make("com.vylo.util.ObjectList");
    vylo::ArrayObject* a = vylo::Heap::newArrayOrNull(2, vylo::KnownClass::ObjectArray);
    field<ObjectHeader*>(l, layout::ObjectList::field_elements) = &a->header;
    return l;
  }
  // The model's editor: its limit and constraints.
  static ObjectHeader* editor(int32_t maxSize, int32_t constraints) {
    ObjectHeader* buffer = make("com.vylo.midp.lcdui.TextBuffer");
    field<ObjectHeader*>(buffer, layout::TextBuffer::field_buffer) =
        &vylo::Heap::newArrayOrNull(maxSize, vylo::KnownClass::CharArray)->header;
    ObjectHeader* e = lcdui("TextEditor");
    field<ObjectHeader*>(e, layout::TextEditor::field_content) = buffer;
    field<int32_t>(e, layout::TextEditor::field_constraints) = constraints;
    return e;
  }
  // A TextBox shown with that text; its id.
  int32_t showBox(const char* text, int32_t maxSize, int32_t constraints) {
    ObjectHeader* box = lcdui("TextBox");
    field<ObjectHeader*>(box, layout::Displayable::field_commands) = emptyList();
    field<ObjectHeader*>(box, layout::TextBox::field_editor) = editor(maxSize, constraints);
    text_ = string(text);
    OPL_form_showTextBox(box);
    const int32_t id = OPL_form_getCurrentId();
    EXPECT_NE(id, 0);
    idle();
    upcalls();
    return id;
  }
  Lines commit(int32_t id) {
    NativeForm_commitItem(id);
    idle();
    return upcalls();
  }
  static std::string textUpcall(int code, int32_t id, const std::string& shown) {
    return "upcall " + std::to_string(code) + (code == 8 ? " textBoxText " : " textFieldText ") +
           std::to_string(id) + " \"" + shown + "\"";
  }
  static std::u16string controlText(int32_t id) {
    return editText(itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow());
  }
  static void select(int32_t id, uint32_t start, uint32_t end) {
    SendMessage(itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow(), EM_SETSEL, start, end);
  }

};

// "a", LF, "b" typed is reported as 3 characters; edits after the break land
// where the application means; a break counts once against the limit.
TEST_F(FormTextEditorTest, TextBoxLineBreaksAreOneCharacter) {
  const int32_t id = showBox("", 6, 0);
  type(u"a\rb");
  EXPECT_EQ(controlText(id), u"a\r\nb");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "a\\u000ab")});
  EXPECT_EQ(NativeForm_textBoxGetCaretPosition(id), 3);

  NativeForm_textBoxSetText(id, 2, 0, string("x\ny"));  // after the break, before "b"
  EXPECT_EQ(NativeForm_textBoxGetCaretPosition(id), 5);
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "a\\u000ax\\u000ayb")});
  NativeForm_textBoxSetText(id, 1, 3, nullptr);  // the first break, "x" and the second
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "ayb")});
  NativeForm_textBoxSetText(id, 0, 3, string("p\nq"));  // the whole text, as setString does
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "p\\u000aq")});

  // 3 of 6: a new line and two more fit, the next is refused.
  type(u"\rrs");
  type(u"t");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "p\\u000aq\\u000ars")});
}

// Back reaches the focused box as a hot key and deletes, in the mask too.
TEST_F(FormTextEditorTest, BackDeletesACharacter) {
  const int32_t plain = showBox("ab\nc", 10, 0);
  tapKey(vk::kEscape);
  idle();
  EXPECT_EQ(commit(plain), Lines{textUpcall(8, plain, "ab\\u000a")});
  const int32_t hidden = showBox("abc", 10, kPassword);
  tapKey(vk::kEscape);
  idle();
  EXPECT_EQ(commit(hidden), Lines{textUpcall(8, hidden, "ab")});
}

// The longest text is held whole, past the control's default limit, and a
// character typed at the limit is refused.
TEST_F(FormTextEditorTest, TheLongestTextIsHeldWhole) {
  const std::string longest(kLongestTextBoxText, 'x');
  const int32_t id = showBox(longest.c_str(), kLongestTextBoxText, 0);
  type(u"y");
  const Lines reported = commit(id);
  ASSERT_EQ(reported.size(), 1u);
  const std::string tail = "...(" + std::to_string(kLongestTextBoxText) + ")";
  EXPECT_EQ(reported[0].substr(reported[0].size() - tail.size()), tail);
  EXPECT_EQ(controlText(id), std::u16string(kLongestTextBoxText, u'x'));
}

// The caret is the selection start alone, not EM_GETSEL's whole word.
TEST_F(FormTextEditorTest, CaretIsTheSelectionStart) {
  const int32_t id = showBox("one\ntwo", 20, 0);
  select(id, 5, 7);  // "tw" in the control's units
  EXPECT_EQ(NativeForm_textBoxGetCaretPosition(id), 4);
}

TEST_F(FormTextEditorTest, NumericTakesALeadingMinusAndRefusesLetters) {
  const int32_t id = showBox("12", 10, kKindNumeric);
  select(id, 0, 0);
  type(u"-a");
  select(id, 0, 0);
  type(u"5");  // nothing before the sign
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "-12")});
}

// The mask stands for the hidden text; edits change the hidden text where
// the application or the user means.
TEST_F(FormTextEditorTest, PasswordBoxEditsTheHiddenText) {
  const int32_t id = showBox("secret", 10, kPassword);
  EXPECT_EQ(controlText(id), u"******");
  NativeForm_textBoxSetText(id, 3, 0, string("x"));  // insert ("x", 3)
  EXPECT_EQ(controlText(id), u"*******");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "secxret")});

  select(id, 0, 3);
  type(u"y");  // over the selection
  type(u"\b");
  select(id, 0, 0);
  tapKey(VK_DELETE);  // one character right of the caret
  idle();
  EXPECT_EQ(controlText(id), u"***");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "ret")});
  auto* box = dynamic_cast<NativeTextBox*>(itemOfNativeId(static_cast<uint32_t>(id)));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->hiddenLength, 3);
}

TEST_F(FormTextEditorTest, PasswordSwitchedKeepsTheText) {
  const int32_t id = showBox("a\nb", 10, 0);
  NativeForm_textBoxSetConstraints(id, kPassword);
  EXPECT_EQ(controlText(id), u"***");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "a\\u000ab")});
  NativeForm_textBoxSetConstraints(id, 0);
  EXPECT_EQ(controlText(id), u"a\r\nb");
  EXPECT_EQ(commit(id), Lines{textUpcall(8, id, "a\\u000ab")});
}

// A TextField commits on Enter and when the focus moves on in the form.
TEST_F(FormTextEditorTest, TextFieldCommitsOnEnterAndOnLeaving) {
  OPL_form_removeCurrent(nullptr);
  ObjectHeader* form = lcdui("Form");
  field<ObjectHeader*>(form, layout::Displayable::field_commands) = emptyList();
  OPL_form_showForm(form);
  int32_t ids[2] = {0, 0};
  ObjectHeader* fields[2];
  for (int i = 0; i < 2; i++) {
    fields[i] = lcdui("TextField");
    field<ObjectHeader*>(fields[i], layout::Item::field_commands) = emptyList();
    field<ObjectHeader*>(fields[i], layout::TextField::field_editor) = editor(10, kKindDecimal);
    text_ = string(i == 0 ? "1" : "");
    OPL_form_createTextField(fields[i]);
    ids[i] = OPL_form_finishItemCreation(fields[i]);
    ASSERT_NE(ids[i], 0);
    OPL_form_insertItem(form, fields[i], i, 0);
  }
  idle();
  upcalls();
  tapKey(VK_END);
  type(u".5.\r");  // the second point is refused
  EXPECT_EQ(upcalls(), Lines{textUpcall(13, ids[0], "1.5")});
  // Another window taking the screen and leaving neither commits nor moves the focus.
  HWND first = itemOfNativeId(static_cast<uint32_t>(ids[0]))->GetItemWindow();
  inputSink()->activate(false);
  idle();
  inputSink()->activate(true);
  idle();
  EXPECT_EQ(upcalls(), Lines{});
  EXPECT_EQ(GetFocus(), first);
  // So does the message box of a platform request, answered No.
  setMessageBoxesDrawn(true);
  ObjectHeader* url = string("http://example.com/");
  SendMessage(vylo::ui::uiWindowState().mainWindow, vylo::ui::kMsgPlatformRequest,
              static_cast<WPARAM>(reinterpret_cast<uintptr_t>(url)), 0);
  HWND box = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
      if (isDialogWindow(w) && IsWindowVisible(w)) box = w;
    return box != nullptr;
  }));
  tapKey(vk::kF2);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
  setMessageBoxesDrawn(false);
  idle();
  EXPECT_EQ(upcalls(), Lines{});
  EXPECT_EQ(GetFocus(), first);
  tapKey(vk::kDown);
  idle();
  EXPECT_EQ(upcalls(), Lines{textUpcall(13, ids[0], "1.5")});
}

}  // namespace
