// Prints how long one typed character takes in a full-screen multi-line
// edit control holding texts of growing length: every keystroke lays the
// text out again, so the cost grows with the length.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/wsys/edit_control.h"
#include "platform/wsys/message.h"

using namespace vylo::wsys;

int main() {
  constexpr DWORD kBox = WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  for (size_t length = 4000; length <= 32000; length *= 2) {
    std::u16string text;
    while (text.size() < length) text += u"some words of a long text\r\n";
    text.resize(length);
    HWND box = CreateWindow(WC_EDIT, text.c_str(), kBox, 0, 0, 240, 300, nullptr, nullptr, nullptr, nullptr);
    SendMessage(box, EM_LIMITTEXT, 0, 0);
    SendMessage(box, EM_SETSEL, static_cast<WPARAM>(length / 2), static_cast<LPARAM>(length / 2));
    constexpr int kKeys = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) SendMessage(box, WM_CHAR, u'x', 1);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%6zu characters: %7.2f ms a keystroke\n", length, ms / kKeys);
    DestroyWindow(box);
  }
  return 0;
}
