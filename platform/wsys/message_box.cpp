// MessageBox: answered by the hook when one is installed, at once with the
// default button when boxes are not drawn, else a modal dialog drawn here
// with its buttons on the soft keys.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/wsys/dialog.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

// A call copies the hook under the lock and runs the copy if one is set; otherwise the flag
// chooses between the default button's id and a modal dialog. The drawn path breaks long words,
// measures the text and hands a Box on its own stack to the dialog, whose procedure finds it again
// through DWL_USER to paint, label the soft keys and answer. Layout runs once to size the dialog
// and again at each paint, so both runs must use the same width, font and text flags.
std::mutex hookLock;
std::atomic<bool> drawn{false};

// The reference is to shared state: hold hookLock while reading or assigning through it.
MessageBoxHook& hook() {
  static auto* h = new MessageBoxHook();  // lives as long as the process
  return *h;
}

// The buttons of each MB_ type in order, 0 where there is none.
constexpr int32_t kButtons[][3] = {
    {IDOK, 0, 0},          {IDOK, IDCANCEL, 0}, {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0},  {IDRETRY, IDCANCEL, 0},
};

// The low four bits pick the row, and a kind above 5 falls back to the lone OK. Type 0x24 has kind
// 4, so Yes and No.
const int32_t* buttonsOf(UINT type) {
  UINT kind = type & 0xF;
  return kButtons[kind > 5 ? 0 : kind];
}

// Relies on the zeros of a row standing only at its end.
int32_t buttonCount(const int32_t* buttons) { return buttons[2] != 0 ? 3 : buttons[1] != 0 ? 2 : 1; }

// Bits 8 to 11 hold the index of the default button. 0x104 gives index 1 of Yes/No, so IDNO; 0x201
// asks for a third button that OK/Cancel lacks and is clamped to IDCANCEL; an index above 2 means
// the first button.
int32_t defaultAnswer(UINT type) {
  const int32_t* buttons = buttonsOf(type);
  int32_t which = static_cast<int32_t>((type >> 8) & 0xF);
  if (which > 2) which = 0;
  return buttons[std::min(which, buttonCount(buttons) - 1)];
}

// Back: Cancel where the box has it, else its last button.
int32_t backAnswer(UINT type) {
  const int32_t* buttons = buttonsOf(type);
  int32_t count = buttonCount(buttons);
  for (int32_t i = 0; i < count; ++i)
    if (buttons[i] == IDCANCEL) return IDCANCEL;
  // Yes/No answers IDNO here, a lone OK answers IDOK.
  return buttons[count - 1];
}

LPCWSTR buttonText(int32_t id) {
  switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"Cancel";
    case IDABORT: return u"Abort";
    case IDRETRY: return u"Retry";
    case IDIGNORE: return u"Ignore";
    case IDYES: return u"Yes";
    case IDNO: return u"No";
    default: return u"";
  }
}

// ---------------------------------------------------------------- the drawn box

constexpr int32_t kLeftKey = 102;  // the soft-key buttons of the built-in bars
constexpr int32_t kRightKey = 103;

// Owns copies of the strings, since the text is rewritten with line breaks before it is shown.
struct Box {
  std::u16string text;
  std::u16string caption;
  UINT type;
};

// Sizes at scale 1; the shell's scale multiplies them.
constexpr int32_t kMargin = 8;
constexpr int32_t kIconSide = 24;
constexpr int32_t kPad = 6;

// Client coordinates, already scaled. The icon rectangle counts only when the box has an icon, and
// height includes the dialog's border.
struct BoxLayout {
  Rect caption;
  Rect icon;
  Rect text;
  int32_t height;
};

// Cuts every word wider than the line into pieces that fit, so the word
// breaks of DrawText can wrap a long URL too.
std::u16string breakLongWords(HDC dc, const std::u16string& text, int32_t width) {
  auto fits = [&](size_t start, size_t count) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.data() + start, static_cast<int32_t>(count), &size);
    return size.cx <= width;
  };
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u' ' || text[i] == u'\n') {
      out += text[i++];
      continue;
    }
    // The last word has no separator after it; min turns npos into the end of the text.
    size_t end = std::min(text.find_first_of(u" \n", i), text.size());
    while (i < end) {
      // Starting at 1 takes a character even if it alone is wider than the line; with 0 the loop
      // would never advance.
      size_t count = 1;
      while (i + count < end && fits(i, count + 1)) ++count;
      out.append(text, i, count);
      i += count;
      // Only between pieces: with room for four equal characters, "abcdefghij" becomes "abcd",
      // "efgh", "ij", and the separator after the word is copied by the outer loop.
      if (i < end) out += u'\n';
    }
  }
  return out;
}

// At scale 1 this is 36 with an icon and 6 without. Word breaking and layout both use it, so their
// line widths agree.
int32_t textLeft(bool hasIcon) { return (hasIcon ? 2 * kPad + kIconSide : kPad) * shellScale(); }

BoxLayout layOut(const Box& box, int32_t width, bool hasIcon) {
  int32_t s = shellScale();
  BoxLayout l;
  int32_t captionHeight = shellBarHeight();
  l.caption = Rect{0, 0, width, captionHeight};
  int32_t top = captionHeight + kPad * s;
  int32_t left = textLeft(hasIcon);
  if (hasIcon) l.icon = Rect{kPad * s, top, (kPad + kIconSide) * s, top + kIconSide * s};
  RECT measure{left, top, width - kPad * s, top};
  HDC dc = GetDC(nullptr);
  HGDIOBJ font = makeShellFont();
  HGDIOBJ old = SelectObject(dc, font);
  // DT_CALCRECT draws nothing and only adjusts the rectangle, which may also narrow it; so just
  // its height is used below.
  DrawText(dc, box.text.data(), static_cast<int32_t>(box.text.size()), &measure,
           DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  l.text = Rect{left, top, width - kPad * s, top + measure.height()};
  int32_t bottom = std::max(l.text.bottom, hasIcon ? l.icon.bottom : 0);
  // At scale 1, an icon beside a single 16-pixel line ends 30 below the caption bar, so the height
  // is the bar plus 30 + 6 + 2.
  l.height = bottom + kPad * s + 2;  // the border
  return l;
}

void drawIcon(HDC dc, const Rect& r, UINT icon) {
  COLORREF fill = icon == MB_ICONERROR ? RGB(200, 32, 32) : icon == MB_ICONWARNING ? RGB(240, 200, 0) : RGB(32, 96, 200);
  COLORREF mark = icon == MB_ICONWARNING ? RGB(0, 0, 0) : RGB(255, 255, 255);
  HBRUSH brush = CreateSolidBrush(fill);
  // A pen in the fill colour keeps the outline from showing.
  HPEN pen = CreatePen(PS_SOLID, 1, fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  if (icon == MB_ICONWARNING) {
    POINT points[] = {{r.left + r.width() / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Polygon(dc, points, 3);
  } else {
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
  }
  // The old objects go back in first, because a GDI object must not be deleted while selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  const char16_t* glyph = icon == MB_ICONERROR ? u"x" : icon == MB_ICONQUESTION ? u"?" : icon == MB_ICONWARNING ? u"!" : u"i";
  SetTextColor(dc, mark);
  RECT inner = r;
  // The triangle is narrow at its top, so the mark is centred in the lower three quarters.
  if (icon == MB_ICONWARNING) inner.top += r.height() / 4;
  DrawText(dc, glyph, 1, &inner, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

void paintBox(HWND hwnd, const Box& box) {
  PAINTSTRUCT ps;
  // BeginPaint validates the window; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  UINT icon = box.type & 0xF0;
  bool hasIcon = icon == MB_ICONINFORMATION || icon == MB_ICONQUESTION || icon == MB_ICONWARNING || icon == MB_ICONERROR;
  BoxLayout l = layOut(box, client.width(), hasIcon);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &client, back);
  DeleteObject(back);
  HBRUSH captionBack = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
  FillRect(dc, &l.caption, captionBack);
  DeleteObject(captionBack);
  HGDIOBJ font = makeShellFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  int32_t s = shellScale();
  RECT captionText{l.caption.left + kPad * s, l.caption.top, l.caption.right - kPad * s, l.caption.bottom};
  DrawText(dc, box.caption.data(), static_cast<int32_t>(box.caption.size()), &captionText,
           DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  if (hasIcon) drawIcon(dc, l.icon, icon);
  // Set again because drawIcon leaves its mark colour in the DC.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT text = l.text;
  DrawText(dc, box.text.data(), static_cast<int32_t>(box.text.size()), &text, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

void setKeyText(HWND bar, int32_t key, LPCWSTR text) {
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.pszText = const_cast<char16_t*>(text);
  // An empty label leaves the key disabled.
  info.fsState = text[0] != 0 ? TBSTATE_ENABLED : 0;
  SendMessage(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(key), reinterpret_cast<LPARAM>(&info));
}

// The left key is the first button; the right key the second, or with three
// buttons a menu of the second and third.
void makeSoftKeys(HWND dialog, const int32_t* buttons) {
  int32_t count = buttonCount(buttons);
  SHMENUBARINFO info;
  info.hwndParent = dialog;
  info.nToolBarId = count == 3 ? 128 : 129;
  // Without a bar the box still opens, and boxProc can still answer Enter and Back.
  if (!SHCreateMenuBar(&info)) return;
  setKeyText(info.hwndMB, kLeftKey, buttonText(buttons[0]));
  if (count == 3) {
    auto menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(SendMessage(info.hwndMB, SHCMBM_GETSUBMENU, 0, kRightKey)));
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    // The menu ids are the button ids themselves, so a choice reaches boxProc as its own answer.
    for (int32_t i = 1; i < 3; ++i) AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(buttons[i]), buttonText(buttons[i]));
  } else {
    setKeyText(info.hwndMB, kRightKey, count == 2 ? buttonText(buttons[1]) : u"");
  }
}

Box* boxOf(HWND hwnd) { return reinterpret_cast<Box*>(static_cast<uintptr_t>(GetWindowLong(hwnd, DWL_USER))); }

INT_PTR boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Must come first: boxOf reads this slot from the next line on.
      SetWindowLong(hwnd, DWL_USER, lParam);
      makeSoftKeys(hwnd, buttonsOf(boxOf(hwnd)->type));
      return 1;
    }
    case WM_PAINT:
      paintBox(hwnd, *boxOf(hwnd));
      return 1;
    case WM_ERASEBKGND:
      // A dialog procedure's return value only says the message was handled; the result itself
      // goes through DWL_MSGRESULT.
      SetWindowLong(hwnd, DWL_MSGRESULT, 1);  // the paint fills everything
      return 1;
    case WM_CHAR:
      if (wParam == '\r') EndDialog(hwnd, defaultAnswer(boxOf(hwnd)->type));
      return 1;
    case WM_COMMAND: {
      const Box& box = *boxOf(hwnd);
      const int32_t* buttons = buttonsOf(box.type);
      int32_t id = LOWORD(wParam);
      if (id == kLeftKey) {
        EndDialog(hwnd, buttons[0]);
      } else if (id == kRightKey) {
        // With three buttons this key belongs to the menu, and with one it is blank, so neither
        // case answers here.
        if (buttonCount(buttons) == 2) EndDialog(hwnd, buttons[1]);
      } else if (id == IDCANCEL) {
        EndDialog(hwnd, backAnswer(box.type));  // Back, or a Cancel chosen from the menu
      } else if (std::find(buttons, buttons + 3, id) != buttons + 3) {
        EndDialog(hwnd, id);
      }
      return 1;
    }
    default:
      return 0;
  }
}

int32_t drawnMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Box box{text != nullptr ? text : u"", caption != nullptr ? caption : u"Error", type};
  startShell();
  Rect area = workArea();
  int32_t margin = kMargin * shellScale();
  UINT icon = type & 0xF0;
  bool hasIcon = icon == MB_ICONINFORMATION || icon == MB_ICONQUESTION || icon == MB_ICONWARNING || icon == MB_ICONERROR;
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | WS_BORDER;
  t.caption = box.caption;
  t.width = area.width() - 2 * margin;
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ font = makeShellFont();
    HGDIOBJ old = SelectObject(dc, font);
    // What remains after the border, the left offset and the right pad: a 224-wide dialog with an
    // icon at scale 1 leaves 224 - 2 - 36 - 6 = 180.
    box.text = breakLongWords(dc, box.text, t.width - 2 - textLeft(hasIcon) - kPad * shellScale());
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
  }
  int32_t room = area.height() - shellBarHeight() - 2 * margin;
  // A text too long for the screen is cut off at the bottom, as the box does not scroll.
  t.height = std::min(layOut(box, t.width - 2, hasIcon).height, room);
  // Centred in the work area above the soft-key bar.
  t.x = margin;
  // With a room of 252 and a box 100 high, y is 8 + 76 = 84.
  t.y = margin + (room - t.height) / 2;
  // The box can live on this stack because the call returns only once the dialog has ended.
  return DialogBoxIndirectParam(nullptr, &t, owner, boxProc, reinterpret_cast<LPARAM>(&box));
}

}  // namespace

void setMessageBoxHook(MessageBoxHook h) {
  std::lock_guard<std::mutex> held(hookLock);
  hook() = std::move(h);
}

void setMessageBoxesDrawn(bool on) { drawn.store(on); }

bool messageBoxesDrawn() { return drawn.load(); }

int32_t MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  MessageBoxHook h;
  {
    std::lock_guard<std::mutex> held(hookLock);
    // Copied so that the hook runs without the lock; a hook that calls MessageBox or
    // setMessageBoxHook would otherwise deadlock on it.
    h = hook();
  }
  if (h) return h(text, caption, type);
  if (!drawn.load()) return defaultAnswer(type);
  return drawnMessageBox(owner, text, caption, type);
}

}  // namespace vylo::wsys
