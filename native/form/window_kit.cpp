#include "native/form/window_kit.h"

#include <mutex>
#include <unordered_map>

namespace vylo::form {

using namespace vylo::wsys;

namespace {

// Windows and their objects. Kit windows live on the UI thread, but tests
// make them on others: the map is locked.
std::mutex& bindingLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_map<HWND, WindowImplRoot*>& bindings() {
  static auto* map = new std::unordered_map<HWND, WindowImplRoot*>();
  return *map;
}

// The object whose window is being created on this thread: the first
// message of an unknown kit window binds it.
thread_local WindowImplRoot* creating = nullptr;

void bind(HWND hwnd, WindowImplRoot* object) {
  std::lock_guard<std::mutex> held(bindingLock());
  bindings()[hwnd] = object;
}

void unbind(HWND hwnd) {
  std::lock_guard<std::mutex> held(bindingLock());
  bindings().erase(hwnd);
}

// The class procedures the kit classes superclass, by kit class name.
std::unordered_map<std::u16string, WNDPROC>& superProcs() {
  static auto* map = new std::unordered_map<std::u16string, WNDPROC>();
  return *map;
}

}  // namespace

WindowImplRoot::~WindowImplRoot() {
  // An object deleted while its window lives leaves no dangling binding.
  if (m_hWnd != nullptr && (m_dwState & kWindowStateDestroyed) == 0) unbind(m_hWnd);
}

WNDPROC WindowImplRoot::GetWindowProc() { return &WindowImplRoot::WindowProc; }

void WindowImplRoot::OnFinalMessage(HWND) {}

LRESULT WindowImplRoot::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = m_pfnSuperWindowProc != nullptr ? m_pfnSuperWindowProc : &wsys::DefWindowProc;
  return CallWindowProc(proc, m_hWnd, msg, wParam, lParam);
}

LRESULT WindowImplRoot::DefWindowProc() {
  return m_pCurrentMsg == nullptr ? 0 : DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

WindowImplRoot* WindowImplRoot::FromWindow(HWND hwnd) {
  std::lock_guard<std::mutex> held(bindingLock());
  auto it = bindings().find(hwnd);
  return it == bindings().end() ? nullptr : it->second;
}

WNDPROC WindowImplRoot::RegisterKitClass(const char16_t* className, const char16_t* superclassName) {
  static std::mutex lock;
  std::lock_guard<std::mutex> held(lock);
  auto known = superProcs().find(className);
  if (known != superProcs().end()) return known->second;
  WNDCLASS wc;
  WNDPROC superProc = &wsys::DefWindowProc;
  if (superclassName != nullptr && GetClassInfo(nullptr, superclassName, &wc)) {
    superProc = wc.lpfnWndProc;
  } else {
    wc = WNDCLASS();
  }
  wc.lpfnWndProc = &WindowImplRoot::WindowProc;
  wc.lpszClassName = className;
  RegisterClass(&wc);  // fails harmlessly when a previous run registered it
  superProcs()[className] = superProc;
  return superProc;
}

HWND WindowImplRoot::CreateBound(const char16_t* className, WNDPROC superProc, HWND parent, const RECT& rect,
                                 const char16_t* name, DWORD style, DWORD exStyle, HMENU id) {
  m_pfnSuperWindowProc = superProc;
  m_dwState = 0;
  WindowImplRoot* outer = creating;
  creating = this;
  HWND hwnd = CreateWindowEx(exStyle, className, name, style, rect.left, rect.top, rect.width(), rect.height(), parent,
                             id, nullptr, nullptr);
  creating = outer;
  return hwnd;
}

LRESULT WindowImplRoot::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowImplRoot* self = FromWindow(hwnd);
  if (self == nullptr && creating != nullptr) {
    self = creating;
    creating = nullptr;
    self->m_hWnd = hwnd;
    bind(hwnd, self);
  }
  if (self == nullptr) return wsys::DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_KIT_FINALMESSAGE) {
    self->Final(hwnd);
    return 0;
  }

  MSG current{hwnd, msg, wParam, lParam, 0, POINT{0, 0}};
  const MSG* outerMsg = self->m_pCurrentMsg;
  self->m_pCurrentMsg = &current;
  ++self->depth_;
  LRESULT result = 0;
  if (!self->ProcessWindowMessage(hwnd, msg, wParam, lParam, result)) result = self->DefWindowProc(msg, wParam, lParam);
  self->m_pCurrentMsg = outerMsg;
  --self->depth_;
  if (msg == WM_DESTROY) {
    SendMessage(hwnd, WM_KIT_FINALMESSAGE, 0, 0);  // may delete self
  } else if (self->depth_ == 0 && self->finalPending_) {
    self->finalPending_ = false;
    self->OnFinalMessage(hwnd);  // may delete self
  }
  return result;
}

void WindowImplRoot::Final(HWND hwnd) {
  SetWindowLong(hwnd, GWL_WNDPROC,
                static_cast<LONG>(reinterpret_cast<uintptr_t>(m_pfnSuperWindowProc != nullptr ? m_pfnSuperWindowProc
                                                                                             : &wsys::DefWindowProc)));
  m_dwState |= kWindowStateDestroyed;
  unbind(hwnd);
  m_hWnd = nullptr;
  if (depth_ == 0) {
    OnFinalMessage(hwnd);
  } else {
    finalPending_ = true;  // the outermost message of the window runs it
  }
}

}  // namespace vylo::form
