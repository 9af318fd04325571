// CustomItems in the headless form window, made from real Java objects
// through the form natives: their sizes, the traversal requests and the
// answers that keep or move the focus, keys with Shift, drags, the picture
// they keep of what the application painted, and the scrolling to the
// rectangle a handled traversal gives back. Upcalls are read back from the
// window's trace; this thread plays the VM.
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

#include "generated/rom_layout.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_custom_item.h"
#include "native/form/native_form.h"
#include "native/form/pending_statics.h"
#include "tests/unit/form_window_fixture.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/surface_helpers.h"
#include "native/ui/main_window.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "tests/unit/java_objects.h"
#include "vm/heap.h"
#include "vm/vm_start.h"

using vylo::ObjectHeader;

extern "C" {
void OPL_form_showForm(ObjectHeader*);
void OPL_form_removeCurrent(ObjectHeader*);
int32_t OPL_form_getCurrentId();
void OPL_form_createCustomItem(ObjectHeader*);
void OPL_form_createStringItem(ObjectHeader*);
int32_t OPL_form_finishItemCreation(ObjectHeader*);
}

namespace {

using namespace vylo::wsys;
using namespace vylo::form;
using namespace vylo::test_objects;
namespace layout = vylo::romlayout;
using vylo::graphics::ImageSurface;
using namespace vylo::test_form;

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;


uint32_t penTick = 0;
uint32_t readPenTick() { return penTick; }

// A mutable Image whose record holds a DIB section of its own, and the
// Graphics that draws into it.
struct PaintedImage {
  PaintedImage(int32_t width, int32_t height) {
    vylo::graphics::setImageFieldOffsets({layout::Image::field_nativeStore, layout::ImmutableImage::field_alpha});
    image = lcdui("MutableImage");
    vylo::ArrayObject* record = vylo::Heap::newArrayOrNull(24, vylo::KnownClass::ByteArray);
    field<vylo::ArrayObject*>(image, layout::Image::field_nativeStore) = record;
    surface = vylo::arrayData<ImageSurface>(record);
    surface->width = static_cast<uint16_t>(width);
    surface->height = static_cast<uint16_t>(height);
    vylo::graphics::OPL_gfx_createDib(surface);
    graphics = lcdui("Graphics");
    field<ObjectHeader*>(graphics, layout::Graphics::field_destination) = image;
  }
  ~PaintedImage() { vylo::graphics::OPL_gfx_destroyDib(surface); }
  void fill(uint16_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t row = y; row < y + h; row++) std::fill_n(vylo::graphics::surfaceRow(*surface, row) + x, w, colour);
  }
  ObjectHeader* image;
  ObjectHeader* graphics;
  ImageSurface* surface;
};

class FormCustomItemTest : public FormWindowFixture {
 protected:
  FormCustomItemTest() : FormWindowFixture("form-custom") {}
  void SetUp() override {
    FormWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    form_ = lcdui("Form");
    field<ObjectHeader*>(form_, layout::Displayable::field_commands) = objectList({});
    OPL_form_showForm(form_);
    formId_ = OPL_form_getCurrentId();
    idle();
    upcalls();
  }
  void TearDown() override {
    formWindow().tickCount = nullptr;
    FormWindowFixture::TearDown();
  }
  // The custom item upcalls (traverse, traverse out, key, pointer) traced since the last call.
  Lines upcalls() { return freshTraceLines({"upcall 27 ", "upcall 28 ", "upcall 32 ", "upcall 33 "}); }

  int32_t stringItem(const char* text) {
    ObjectHeader* item = lcdui("StringItem");
    field<ObjectHeader*>(item, layout::StringItem::field_text) = string(text);
    OPL_form_createStringItem(item);
    return OPL_form_finishItemCreation(item);
  }
  int32_t customItem(int32_t prefWidth, int32_t prefHeight) {
    prefWidth_ = prefWidth;
    prefHeight_ = prefHeight;
    ObjectHeader* item = lcdui("CustomItem");
    OPL_form_createCustomItem(item);
    const int32_t id = OPL_form_finishItemCreation(item);
    idle();
    upcalls();
    return id;
  }
  static HWND windowOf(int32_t id) { return itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow(); }
  static NativeCustomItem* custom(int32_t id) {
    return dynamic_cast<NativeCustomItem*>(itemOfNativeId(static_cast<uint32_t>(id)));
  }
  static RECT inForm(int32_t id) { return formWindow()._itemManager->RectInForm(windowOf(id)); }
  static RECT formClient() {
    RECT r{0, 0, 0, 0};
    GetClientRect(g_formWnd, &r);
    return r;
  }
  void focus(int32_t id) {
    SetFocus(windowOf(id));
    idle();
    upcalls();
  }
  void tap(int32_t key) {
    inputSink()->key(key, true);
    inputSink()->key(key, false);
    idle();
  }
  // The answer the Java side gives to a traversal request.
  void answer(int32_t id, bool handled, int32_t direction, RECT r = RECT{0, 0, 0, 0}) {
    NativeForm_customItemTraverseResult(id, handled ? 1 : 0, direction, r.left, r.top, r.width(), r.height());
    idle();
  }
  // The screen pixel at (x, y) of the item's client area.
  static uint16_t pixelOf(int32_t id, int32_t x, int32_t y) {
    POINT p{x, y};
    ClientToScreen(windowOf(id), &p);
    Framebuffer& fb = Framebuffer::screen();
    return fb.pixels()[p.y * fb.width() + p.x];
  }
  std::string traverse(int32_t id, int32_t direction, int32_t w, int32_t h) {
    return "upcall 32 customItemTraverse " + std::to_string(id) + " " + std::to_string(direction) + " 240 320 0 0 " +
           std::to_string(w) + " " + std::to_string(h);
  }
  static std::string traverseOut(int32_t id) { return "upcall 33 customItemTraverseOut " + std::to_string(id); }

  ObjectHeader* form_ = nullptr;
  int32_t formId_ = 0;
};

// The preferred content size within the limits, else the limits: the
// client width less a scroll bar and 6, two thirds of the client height.
// Operations 4 and 5 answer the size the item got.
TEST_F(FormCustomItemTest, SizesArePreferredWithinTheLimits) {
  const RECT client = formClient();
  const int32_t widest = client.width() - GetSystemMetrics(SM_CXVSCROLL) - 6;
  const int32_t tallest = 2 * client.height() / 3;
  struct Row {
    int32_t prefWidth, prefHeight, width, height;
  };
  const Row rows[] = {
      {100, 40, 100, 40},
      {0, 0, widest, tallest},
      {-5, -5, widest, tallest},
      {100000, 100000, widest, tallest},
      {widest, tallest, widest, tallest},
  };
  for (const Row& r : rows) {
    const int32_t id = customItem(r.prefWidth, r.prefHeight);
    EXPECT_EQ(NativeForm_customItemGetWidth(id), r.width) << r.prefWidth;
    EXPECT_EQ(NativeForm_customItemGetHeight(id), r.height) << r.prefHeight;
    NativeForm_insertItem(formId_, 0, 0, 1);  // to the pool, so the next one reuses it
  }
}

// Tabbing in from the item above asks for DOWN; declining on entry keeps
// the focus. Inside, DOWN declined moves on (traverse out posted), and the
// way back in from below asks for UP; a handled UP keeps the focus.
TEST_F(FormCustomItemTest, TraversalRequestsAndTheirAnswers) {
  const int32_t above = stringItem("above");
  const int32_t item = customItem(100, 40);
  const int32_t below = stringItem("below");
  focus(above);
  tap(vk::kDown);
  EXPECT_EQ(GetFocus(), windowOf(item));
  EXPECT_EQ(upcalls(), Lines{traverse(item, 6, 100, 40)});
  answer(item, false, 6);
  EXPECT_EQ(GetFocus(), windowOf(item)) << "declined on entry";

  tap(vk::kDown);
  EXPECT_EQ(upcalls(), Lines{traverse(item, 6, 100, 40)});
  EXPECT_EQ(GetFocus(), windowOf(item)) << "the key alone moves nothing";
  answer(item, false, 6);
  EXPECT_EQ(GetFocus(), windowOf(below));
  EXPECT_EQ(upcalls(), Lines{traverseOut(item)});

  tap(vk::kUp);
  EXPECT_EQ(GetFocus(), windowOf(item));
  EXPECT_EQ(upcalls(), Lines{traverse(item, 1, 100, 40)});
  answer(item, true, 1);
  tap(vk::kUp);
  tap(vk::kLeft);
  tap(vk::kRight);
  EXPECT_EQ(upcalls(), (Lines{traverse(item, 1, 100, 40), traverse(item, 2, 100, 40), traverse(item, 5, 100, 40)}));
  answer(item, true, 5);
  EXPECT_EQ(GetFocus(), windowOf(item)) << "handled";
  answer(item, false, 1);
  EXPECT_EQ(GetFocus(), windowOf(above)) << "UP declined";
}

// A NONE declined gives the focus back to where it came from.
TEST_F(FormCustomItemTest, NoneDeclinedGoesBackToWhereTheFocusCameFrom) {
  const int32_t first = stringItem("first");
  stringItem("second");
  const int32_t item = customItem(100, 40);
  stringItem("third");
  focus(first);
  SetFocus(windowOf(item));
  idle();
  EXPECT_EQ(upcalls(), Lines{traverse(item, 0, 100, 40)}) << "not a neighbour in tab order";
  answer(item, false, 0);
  EXPECT_EQ(GetFocus(), windowOf(item));
  answer(item, false, 0);
  EXPECT_EQ(GetFocus(), windowOf(first));
}

// Kinds: 0 pressed, 1 repeated, 2 released. A key pressed with Shift is
// released with the same code, whether Shift is still held or not.
TEST_F(FormCustomItemTest, KeysPostTheirCodesAndShiftKeepsThePressedOne) {
  const int32_t item = customItem(100, 40);
  focus(item);
  const std::string id = std::to_string(item);
  auto keys = [&](std::initializer_list<std::pair<int32_t, int32_t>> posted) {
    Lines out;
    for (const auto& p : posted)
      out.push_back("upcall 27 customItemKey " + id + " " + std::to_string(p.first) + " " + std::to_string(p.second));
    return out;
  };
  auto press = [](int32_t key) { inputSink()->key(key, true); };
  auto release = [](int32_t key) { inputSink()->key(key, false); };
  struct Row {
    const char* what;
    std::function<void()> type;
    Lines posted;
  };
  const std::vector<Row> rows = {
      {"digit", [&] { press('5'); release('5'); }, keys({{'5', 0}, {'5', 2}})},
      {"Shift let go first", [&] { press(vk::kShift); press('3'); release(vk::kShift); release('3'); },
       keys({{'#', 0}, {'#', 2}})},
      {"Shift held throughout", [&] { press(vk::kShift); press('8'); release('8'); release(vk::kShift); },
       keys({{'*', 0}, {'*', 2}})},
      {"held key", [&] { press('7'); press('7'); release('7'); }, keys({{'7', 0}, {'7', 1}, {'7', 2}})},
      {"select", [&] { press(vk::kReturn); release(vk::kReturn); }, keys({{-5, 0}, {-5, 2}})},
      {"soft key", [&] { PostMessage(windowOf(item), WM_KEYDOWN, vk::kF1, 0); }, {}},
  };
  for (const Row& r : rows) {
    r.type();
    idle();
    EXPECT_EQ(upcalls(), r.posted) << r.what;
  }
}

// A drag posts at most one move per 40 ms of the tick count; the press and
// the release always, the release even off the item; a stroke that began
// elsewhere posts nothing.
TEST_F(FormCustomItemTest, DragsAtMostEveryFortyMilliseconds) {
  const int32_t item = customItem(100, 40);
  formWindow().tickCount = readPenTick;
  RECT r{0, 0, 0, 0};
  GetWindowRect(windowOf(item), &r);
  auto line = [&](int32_t x, int32_t y, int32_t kind) {
    return "upcall 28 customItemPointer " + std::to_string(item) + " " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(kind);
  };
  struct Row {
    PenAction action;
    int32_t x;
    uint32_t tick;
    Lines posted;
  };
  const std::vector<Row> rows = {
      {PenAction::kMove, 1, 1000, {}},  // not pressed
      {PenAction::kDown, 2, 1000, {traverse(item, 0, 100, 40), line(2, 5, 0)}},  // the focus first
      {PenAction::kMove, 3, 1041, {line(3, 5, 1)}},
      {PenAction::kMove, 4, 1060, {}},
      {PenAction::kMove, 5, 1081, {}},  // 40 ms: not more
      {PenAction::kMove, 6, 1082, {line(6, 5, 1)}},
      {PenAction::kMove, 150, 1200, {line(150, 5, 1)}},  // off the item, still its own
      {PenAction::kUp, 151, 1201, {line(151, 5, 2)}},
      {PenAction::kMove, 7, 1300, {}},
      {PenAction::kUp, 8, 1400, {}},  // a stroke that did not begin on the item
  };
  for (size_t i = 0; i < rows.size(); i++) {
    penTick = rows[i].tick;
    inputSink()->pen(rows[i].action, r.left + rows[i].x, r.top + 5);
    idle();
    EXPECT_EQ(upcalls(), rows[i].posted) << "row " << i;
  }
}

// The item shows its own copy of what was painted: the Java image can go
// (its bitmap freed) and a later window paint shows the same pixels; a
// region paint changes only its region; an item taken again from the pool
// shows nothing of its last owner.
TEST_F(FormCustomItemTest, PaintsFromAPictureItOwns) {
  const int32_t item = customItem(100, 40);
  {
    PaintedImage painted(100, 40);
    painted.fill(kRed, 0, 0, 100, 40);
    NativeForm_customItemPaint(item, painted.graphics);
    idle();
    EXPECT_EQ(pixelOf(item, 50, 20), kRed);
  }
  InvalidateRect(windowOf(item), nullptr, 1);
  idle();
  EXPECT_EQ(pixelOf(item, 50, 20), kRed) << "after the image is gone";
  EXPECT_EQ(custom(item)->picture.PixelAt(99, 39), kRed);

  {
    PaintedImage region(100, 40);
    region.fill(kBlue, 0, 0, 100, 40);
    NativeForm_customItemPaintRegion(item, region.graphics, 10, 5, 20, 10);
  }
  InvalidateRect(windowOf(item), nullptr, 1);
  idle();
  EXPECT_EQ(pixelOf(item, 10, 5), kBlue);
  EXPECT_EQ(pixelOf(item, 29, 14), kBlue);
  EXPECT_EQ(pixelOf(item, 30, 14), kRed);
  EXPECT_EQ(pixelOf(item, 9, 5), kRed);

  NativeForm_customItemPaintRegion(item, nullptr, 0, 0, 100, 40);  // no Graphics: nothing changes
  NativeForm_insertItem(formId_, 0, 0, 1);
  const int32_t again = customItem(100, 40);
  ASSERT_EQ(again, item) << "taken from the pool";
  idle();
  const uint16_t window = rgbTo565(GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixelOf(again, 50, 20), window);
  EXPECT_TRUE(custom(again)->picture.empty());
}

// After a handled traversal the form scrolls until the rectangle the
// application gave back is visible; one far outside the item ends at its
// nearest edge and breaks nothing.
TEST_F(FormCustomItemTest, HandledTraversalScrollsTheRectangleIntoView) {
  const RECT client = formClient();
  for (int i = 0; i < 6; i++) stringItem("above");
  const int32_t item = customItem(100, client.height() * 2 / 3);
  int32_t last = 0;
  for (int i = 0; i < 5; i++) last = stringItem("below");
  const int32_t tall = NativeForm_customItemGetHeight(item);
  focus(item);
  ASSERT_GT(inForm(item).bottom, client.bottom) << "the item's bottom starts out of view";

  answer(item, true, 6, RECT{0, tall - 10, 20, tall});
  EXPECT_EQ(inForm(item).bottom, client.bottom) << "its last rows are in view";
  answer(item, true, 6, RECT{0, 0x7FFFFF00, 20, 0x7FFFFFFF});  // far below: its bottom, already in view
  EXPECT_EQ(inForm(item).bottom, client.bottom);

  NativeForm_scrollToItem(last);
  idle();
  ASSERT_LT(inForm(item).top, client.top) << "the item's top out of view";
  focus(item);
  answer(item, true, 1, RECT{-5, -0x7FFFFFFF, 0, -0x7FFFFF00});  // far above: its top
  EXPECT_EQ(inForm(item).top, client.top);
  answer(item, false, 0);  // no longer on entry; NONE goes back where the focus came from
  EXPECT_EQ(GetFocus(), windowOf(last));
}

// A new preferred size resizes the item and lays out the items after it;
// only the item that has the focus is asked to traverse again.
TEST_F(FormCustomItemTest, InvalidateResizesAndLaysOutAgain) {
  const int32_t item = customItem(100, 40);
  const int32_t after = stringItem("after");
  const int32_t gap = inForm(after).top - inForm(item).bottom;
  prefWidth_ = 60;
  prefHeight_ = 70;
  NativeForm_customItemInvalidate(item, nullptr);
  idle();
  EXPECT_EQ(NativeForm_customItemGetWidth(item), 60);
  EXPECT_EQ(NativeForm_customItemGetHeight(item), 70);
  EXPECT_EQ(inForm(after).top - inForm(item).bottom, gap);
  EXPECT_EQ(upcalls(), Lines{});

  focus(item);
  prefHeight_ = 30;
  NativeForm_customItemInvalidate(item, nullptr);
  idle();
  EXPECT_EQ(upcalls(), Lines{traverse(item, 0, 60, 30)});
}

}  // namespace
