// The form window's text editor messages: creating a TextBox screen's box
// (kind 2) and a TextField (kind 8) from their Java objects and the pending
// text, and the application's changes to them (0x806A on a TextBox, 0x8078
// on a TextField, both by id). Positions cross in the application's units;
// the editors map them onto the control's CR LF line breaks. An id that
// names no editor of the kind changes nothing.
#include "generated/rom_layout.h"
#include "native/form/command_record.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_text_box.h"
#include "native/form/items/native_text_field.h"
#include "native/form/java_peers.h"
#include "native/form/pending_statics.h"
#include "native/form/protocol_words.h"

namespace vylo::form {

using namespace vylo::wsys;
namespace layout = romlayout;

namespace {

constexpr int32_t kOpSetText = 0;
constexpr int32_t kOpSetConstraints = 1;
constexpr int32_t kOpSetMaxSize = 3;
constexpr int32_t kOpCaretPosition = 4;

// The editor model's limit (its buffer's length) and constraints.
struct EditorOf {
  explicit EditorOf(ObjectHeader* editor) {
    if (editor == nullptr) return;
    constraints = javaField<int32_t>(editor, layout::TextEditor::field_constraints);
    ObjectHeader* content = refField(editor, layout::TextEditor::field_content);
    ObjectHeader* buffer = content == nullptr ? nullptr : refField(content, layout::TextBuffer::field_buffer);
    if (buffer != nullptr) maxSize = static_cast<uint32_t>(javaField<int32_t>(buffer, array::kLength));
  }
  uint32_t maxSize = kEditDefaultLimit;
  int32_t constraints = 0;
};

// Operations 1 to 4, the same on both editors; 0 is the caller's.
template <class Editor>
void applyOp(Editor& editor, int32_t* block) {
  switch (block[0]) {
    case kOpSetConstraints: editor.ApplyConstraints(block[1]); break;
    case kOpSetMaxSize: editor.SetTextLimit(static_cast<uint32_t>(block[1])); break;
    case kOpCaretPosition: block[1] = editor.CaretPosition(); break;
    default: break;  // 2, the input mode, changes nothing
  }
}

}  // namespace

LRESULT FormWnd::onCreateTextBox(ObjectHeader* box) {
  if (box == nullptr || _itemManager == nullptr) return 0;
  const EditorOf model(refField(box, layout::TextBox::field_editor));
  NativeTextBox* made = _itemManager->CreateTextBox();
  if (made == nullptr) return 0;
  textBoxContent = made;
  made->Fill(model.maxSize, model.constraints, javaStringText(pendingText()),
             javaField<uint8_t>(box, layout::TextBox::field_proposedText) != 0);
  return nativeIdOf(made);
}

LRESULT FormWnd::onCreateTextField(ObjectHeader* field) {
  if (field == nullptr || _itemManager == nullptr) return 0;
  const EditorOf model(refField(field, layout::TextField::field_editor));
  NativeTextField* made = _itemManager->CreateTextField(javaField<int32_t>(field, layout::Item::field_layout));
  if (made == nullptr) return 0;
  made->Fill(model.maxSize, model.constraints, javaStringText(pendingText()));
  _itemManager->LayoutFromItem(made);
  ObjectHeader* label = refField(field, layout::Item::field_label);
  if (label != nullptr) {
    const std::u16string text = javaStringText(label);
    _itemManager->SetItemLabel(made, text.c_str(), static_cast<int32_t>(text.size()));
  }
  return nativeIdOf(made);
}

LRESULT FormWnd::onTextProtocol(UINT msg, WPARAM wParam, LPARAM lParam) {
  int32_t* block = blockOf(lParam);
  if (block == nullptr) return 1;
  NativeItem* item = itemOfId(wParam);
  if (msg == kMsgTextBox) {
    auto* box = dynamic_cast<NativeTextBox*>(item);
    if (box == nullptr) return 1;
    if (block[0] == kOpSetText) {
      box->Replace(block[1], block[2], javaStringText(objectAt(block[3])));
    } else {
      applyOp(*box, block);
    }
    return 1;
  }
  auto* field = dynamic_cast<NativeTextField*>(item);
  if (field == nullptr) return 1;
  if (block[0] == kOpSetText) {
    field->ReplaceRange(block[1], block[2], javaStringText(objectAt(block[3])));
  } else {
    applyOp(*field, block);
  }
  return 1;
}

}  // namespace vylo::form
