/*
 * Decides which typed characters the numeric editors take, and translates text and positions
 * between the application's LF and the edit control's CR LF. The conversions share one test for a
 * CR LF pair, so a lone CR or LF counts as an ordinary character everywhere. Position conversions
 * walk the control's text from its start, so their cost grows with the position.
 */
#include "native/form/items/text_editor_base.h"

#include <cwctype>
#include <vector>

namespace vylo::form {

using namespace vylo::wsys;

namespace {

bool isDigit(char16_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; }
bool isControl(char16_t c) { return std::iswcntrl(static_cast<wint_t>(c)) != 0; }

bool isCrLfAt(const std::u16string& s, size_t i) { return s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n'; }

// Nothing may precede a leading minus sign.
bool digitAllowed(const std::u16string& text, uint32_t caret) {
  return text.empty() || caret != 0 || text[0] != u'-';
}

}  // namespace

bool editorAccepts(int32_t constraints, const std::u16string& text, uint32_t selStart, uint32_t selEnd, char16_t c) {
  const int32_t kind = constraints & kConstraintKindMask;
  if (kind != kKindNumeric && kind != kKindPhoneNumber && kind != kKindDecimal) return true;
  // Backspace, Enter and other control characters pass, so editing keys work in every kind.
  if (isControl(c)) return true;
  // The text as it would be without the selected range; the caret is its start.
  std::u16string rest = text;
  // The bound check is needed because erase throws when the start lies past the end. With all of
  // "-5" selected the rest is empty, so any digit may replace it.
  if (selEnd > selStart && selStart < rest.size()) rest.erase(selStart, selEnd - selStart);
  const uint32_t caret = selStart;
  const bool leadingMinus = !rest.empty() && rest[0] == u'-';
  switch (kind) {
    case kKindNumeric:
      if (isDigit(c)) return digitAllowed(rest, caret);
      return c == u'-' && caret == 0 && !leadingMinus;
    case kKindPhoneNumber:
      return isDigit(c) || c == u' ' || c == u'#' || c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-';
    default:  // DECIMAL
      if (isDigit(c)) return digitAllowed(rest, caret);
      if (c != u'-' && c != u'.') return false;
      if (rest.empty()) return true;
      if (c == u'-') return caret == 0 && !leadingMinus;
      // One point at most, and none before a leading minus. In "1.5" a second point is refused
      // unless the selection covers the first.
      return !(caret == 0 && leadingMinus) && rest.find(u'.') == std::u16string::npos;
  }
}

std::u16string withLineFeeds(const std::u16string& controlText) {
  std::u16string out;
  out.reserve(controlText.size());
  for (size_t i = 0; i < controlText.size(); i++) {
    if (isCrLfAt(controlText, i)) i++;
    out.push_back(controlText[i]);
  }
  return out;
}

std::u16string withCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); i++) {
    // A break that already has its CR is not doubled: LF becomes CR LF, while CR LF stays as it
    // is.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
    out.push_back(text[i]);
  }
  return out;
}

uint32_t controlPosition(const std::u16string& controlText, uint32_t position) {
  size_t i = 0;
  // In a, CR, LF, b the position 2 (before b) becomes 3. A position past the end gives the text's
  // length.
  for (uint32_t n = 0; n < position && i < controlText.size(); n++) i += isCrLfAt(controlText, i) ? 2 : 1;
  return static_cast<uint32_t>(i);
}

// A position inside a CR LF pair counts as before the break.
uint32_t textPosition(const std::u16string& controlText, uint32_t controlPos) {
  uint32_t n = 0;
  size_t i = 0;
  while (i < controlText.size()) {
    const size_t step = isCrLfAt(controlText, i) ? 2 : 1;
    // In a, CR, LF, b the control position 2 lies inside the pair and gives 1; 3 gives 2.
    if (i + step > controlPos) break;
    i += step;
    n++;
  }
  return n;
}

uint32_t lineBreaksIn(const std::u16string& controlText) {
  uint32_t n = 0;
  for (size_t i = 0; i < controlText.size(); i++)
    if (isCrLfAt(controlText, i)) n++;
  return n;
}

std::u16string editText(HWND edit) {
  const LRESULT length = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::u16string();
  // WM_GETTEXT counts the closing NUL in the buffer size but not in its result.
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
  const LRESULT copied = SendMessage(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return std::u16string(buffer.data(), static_cast<size_t>(copied < 0 ? 0 : copied));
}

void editSelection(HWND edit, uint32_t& start, uint32_t& end) {
  DWORD s = 0, e = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = s;
  end = e;
}

}  // namespace vylo::form
