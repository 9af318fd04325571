// The window kit under a probe item over the STATIC control: the object is
// bound before WM_CREATE, sees every message before the control, gets its
// address as the child id, and deletes itself on the final message only when
// flagged, and only once the outermost message of its window has returned.
#include <gtest/gtest.h>

#include <vector>

#include "native/form/native_item.h"
#include "platform/wsys/controls.h"
#include "tests/unit/wsys_test_support.h"

namespace {

using namespace vylo::wsys;
using vylo::form::CommonItemImpl;
using vylo::form::kWindowStateDestroyed;

constexpr UINT kAnswered = WM_USER + 1;
constexpr UINT kDestroyYourself = WM_USER + 2;

struct ProbeTraits {
  static constexpr const char16_t* className = u"KitProbe";
  static constexpr const char16_t* superclassName = u"STATIC";
  static constexpr DWORD style = 0x50010000;
  static constexpr DWORD exStyle = 0;
};

int deleted = 0;

class Probe : public CommonItemImpl<Probe, ProbeTraits> {
 public:
  ~Probe() override { ++deleted; }
  BOOL CommitValue() override {
    ++commits;
    return 1;
  }
  BOOL OnItemMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
    seen.push_back(msg);
    if (msg == kAnswered) {
      result = 42;
      return 1;
    }
    if (msg == kDestroyYourself) {
      deleteOnFinalMessage = 1;
      DestroyWindow(m_hWnd);
      seen.push_back(0);  // the object still lives here
      return 1;
    }
    return 0;
  }
  std::vector<UINT> seen;
  int commits = 0;
};

class FormItemWindowKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    deleted = 0;
    parent_ = vylo::testing::makeWindow(&behaviour_, Rect{0, 0, 240, 300});
  }
  void TearDown() override { DestroyWindow(parent_); }
  Probe* make() {
    auto* p = new Probe();
    EXPECT_NE(p->Create(parent_, RECT{0, 1000, 1, 1001}), nullptr);
    return p;
  }
  vylo::testing::Behaviour behaviour_;
  HWND parent_ = nullptr;
};

TEST_F(FormItemWindowKitTest, TheObjectSeesEveryMessageFirstFromCreationOn) {
  Probe* p = make();
  HWND w = p->GetItemWindow();
  ASSERT_FALSE(p->seen.empty());
  EXPECT_EQ(p->seen.front(), WM_CREATE);
  EXPECT_EQ(GetWindowLong(w, GWL_ID), static_cast<LONG>(reinterpret_cast<uintptr_t>(p)));
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE), static_cast<LONG>(0x50010000));
  EXPECT_EQ(SendMessage(w, kAnswered, 0, 0), 42);
  EXPECT_EQ(SendMessage(w, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  SendMessage(w, WM_CHAR, 13, 0);
  EXPECT_EQ(p->commits, 1);
  SetWindowText(w, u"passed on");  // the control keeps it
  EXPECT_EQ(windowText(w), u"passed on");
  p->deleteOnFinalMessage = 1;
  DestroyWindow(w);
  EXPECT_EQ(deleted, 1);
}

TEST_F(FormItemWindowKitTest, OnlyAFlaggedObjectIsDeletedByItsFinalMessage) {
  Probe* kept = make();
  DestroyWindow(kept->GetItemWindow());
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(kept->GetItemWindow(), nullptr);
  EXPECT_NE(kept->m_dwState & kWindowStateDestroyed, 0u);
  EXPECT_EQ(kept->seen.back(), WM_DESTROY);
  delete kept;
  deleted = 0;
  Probe* self = make();
  SendMessage(self->GetItemWindow(), kDestroyYourself, 0, 0);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
