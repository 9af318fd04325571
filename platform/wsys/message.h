// Messages and the per-thread queues. Every thread that calls into the
// window system gets a queue; the thread that creates a window serves its
// messages. Retrieval order: messages sent from other threads (served inside
// GetMessage/PeekMessage, never returned), posted messages, WM_QUIT, WM_PAINT
// for a window with an invalid region, then WM_TIMER.
#pragma once

#include <cstdint>

#include "platform/wsys/window.h"

namespace vylo::wsys {

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_NCDESTROY = 0x0082;
// The pen on a window's frame: wParam where (HT*), lParam the screen point.
// DefWindowProc works the scroll bar with them.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr WPARAM HTVSCROLL = 7;
constexpr WPARAM HTBORDER = 18;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;  // wParam: the command id
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSELAST = 0x0202;  // the pen's messages: WM_MOUSEMOVE..WM_LBUTTONUP
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_SIZE's wParam, WM_ACTIVATE's wParam, mouse messages' wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM MK_LBUTTON = 0x0001;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr LPARAM MAKELPARAM(int32_t low, int32_t high) {
  return static_cast<LPARAM>((static_cast<uint32_t>(low) & 0xFFFF) | (static_cast<uint32_t>(high) & 0xFFFF) << 16);
}
constexpr uint16_t LOWORD(uint32_t v) { return static_cast<uint16_t>(v); }
constexpr uint16_t HIWORD(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
// Signed coordinates of a mouse message's lParam.
constexpr int32_t GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int32_t GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

// The calling thread's id (small numbers from 1, one per thread).
DWORD GetCurrentThreadId();

// hwnd NULL posts to the calling thread. FALSE for a window that is gone.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int32_t exitCode);

// Waits for a message; 0 for WM_QUIT, else nonzero. hwnd filters on one
// window, min..max on the message (0, 0: any).
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
// The time of the message the calling thread last took with GetMessage or
// PeekMessage (the tick count when it was posted).
DWORD GetMessageTime();
// WM_KEYDOWN of a key that types a character posts WM_CHAR with the same
// lParam (repeat bit 30 included) ahead of the queue.
BOOL TranslateMessage(const MSG* msg);

// Same thread: the procedure runs at once. Another thread's window: blocks
// until the owner's loop has run it, serving sends to this thread meanwhile.
// 0 at once when the window is gone or goes before it is served.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Inside a procedure serving another thread's send: frees the sender with
// this result (the procedure's own result is then dropped).
BOOL ReplyMessage(LRESULT result);
BOOL InSendMessage();

// True when no queue holds a posted message, a send or a quit, no visible
// window waits for WM_PAINT, no thread serves another's send, and no thread
// is still busy with what GetMessage last gave it (until it asks again).
// Timers not yet due do not count. Front ends wait for this before a
// scripted step that needs a quiet screen.
bool wsysQueuesIdle();

}  // namespace vylo::wsys
