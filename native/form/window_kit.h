// The small window kit the form's item windows are made with: an object bound
// to its window that sees every message before the control it superclasses.
//
// Life of a kit window: Create registers the class on first use, binds the
// object to the window before WM_CREATE arrives, and from then on every
// message goes first to ProcessWindowMessage, then (unless handled) to the
// control's procedure. After WM_DESTROY has been passed on, the window is sent
// the final message; on it the control's procedure is put back, the window is
// marked destroyed and OnFinalMessage runs (once the outermost message of the
// window has returned, so an object may delete itself there).
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/wsys/message.h"
#include "platform/wsys/window.h"

namespace vylo::form {

using wsys::BOOL;
using wsys::DWORD;
using wsys::HWND;
using wsys::LPARAM;
using wsys::LRESULT;
using wsys::UINT;
using wsys::WNDPROC;
using wsys::WPARAM;

constexpr UINT WM_KIT_FINALMESSAGE = wsys::WM_APP - 1;  // 0x7FFF
constexpr DWORD kWindowStateDestroyed = 1;

// What a kit window class is: its own class name, the system class it
// superclasses (null: a plain class over DefWindowProc) and the styles used
// when the creator passes 0.
//   struct Traits { static constexpr const char16_t* className = u"...";
//                   static constexpr const char16_t* superclassName = u"STATIC";
//                   static constexpr DWORD style = ..., exStyle = ...; };

class WindowImplRoot {
 public:
  WindowImplRoot() = default;
  WindowImplRoot(const WindowImplRoot&) = delete;
  WindowImplRoot& operator=(const WindowImplRoot&) = delete;

  // The four slots, in this order. ProcessWindowMessage answers true when it
  // handled the message (result then holds the answer).
  virtual BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
  virtual ~WindowImplRoot();
  virtual WNDPROC GetWindowProc();
  virtual void OnFinalMessage(HWND hwnd);

  // The control's (or the default) handling of the message being processed.
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefWindowProc();  // of the current message

  HWND m_hWnd = nullptr;
  const wsys::MSG* m_pCurrentMsg = nullptr;
  DWORD m_dwState = 0;
  WNDPROC m_pfnSuperWindowProc = nullptr;

  // The window procedure of every kit class.
  static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The object bound to a kit window, or null.
  static WindowImplRoot* FromWindow(HWND hwnd);

 protected:
  // Creates the window of a registered kit class bound to this object.
  HWND CreateBound(const char16_t* className, WNDPROC superProc, HWND parent, const wsys::RECT& rect,
                   const char16_t* name, DWORD style, DWORD exStyle, wsys::HMENU id);
  // Registers className once: a superclass of superclassName (its procedure
  // is returned) or a plain class whose procedure is DefWindowProc.
  static WNDPROC RegisterKitClass(const char16_t* className, const char16_t* superclassName);

 private:
  int depth_ = 0;               // messages of this window being processed
  bool finalPending_ = false;   // the final message came while one was
  void Final(HWND hwnd);
};

template <class T, class Traits>
class WindowImpl : public WindowImplRoot {
 public:
  // A child id of null makes the object's own address the id.
  HWND Create(HWND parent, const wsys::RECT& rect, const char16_t* name = nullptr, DWORD style = 0,
              DWORD exStyle = 0, wsys::HMENU id = nullptr) {
    static const WNDPROC superProc = RegisterKitClass(Traits::className, Traits::superclassName);
    if (id == nullptr) id = reinterpret_cast<wsys::HMENU>(static_cast<T*>(this));
    return CreateBound(Traits::className, superProc, parent, rect, name, style != 0 ? style : Traits::style,
                       exStyle != 0 ? exStyle : Traits::exStyle, id);
  }
};

}  // namespace vylo::form
