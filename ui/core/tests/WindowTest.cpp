// Native windows under Wine + Xvfb: life cycle, painting, auto-size, centring, the fade
// before close, delayed deletion, and the message dispatch tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "RenderTestSupport.h"
#include "WindowTestSupport.h"
#include "layout/Box.h"
#include "resources/GlobalManager.h"
#include "system/TouchInput.h"

namespace ui {
namespace {

// Each test has at most one window at a time: Make replaces window_, so the loop tests destroy the
// previous native window before calling Make again, and the old object is only dropped once its
// HWND is gone.
class Window_ : public FrameworkStarted {
 protected:
  // Self-deleting windows would outlive a stack frame: tests own theirs and destroy the
  // native window before the object goes.
  void TearDown() override {
    // IsWindow skips windows a test has already destroyed or closed itself, so DestroyWindow is
    // sent only to a live window.
    if (window_ && IsWindow(window_->GetHWND())) DestroyWindow(window_->GetHWND());
    window_.reset();
    FrameworkStarted::TearDown();
  }
  // The root passes to the window through AttachRoot, and the tests never delete it themselves.
  // The returned pointer stays valid until the next Make or TearDown.
  NativeTestWindow* Make(const RECT& rect, bool layered, Box* root) {
    window_ = std::make_unique<NativeTestWindow>();
    EXPECT_TRUE(window_->CreateAt(rect, layered));
    window_->AttachRoot(root);
    window_->ShowWindow(true, true);
    return window_.get();
  }
  std::unique_ptr<NativeTestWindow> window_;
};

TEST_F(Window_, CreatePaintsAndArrangesTheRoot) {
  // The same checks run for a plain window and for a layered one, and the extended style is
  // checked to match the request.
  for (bool layered : {false, true}) {
    auto* root = new VBox();
    auto* child = new Control();
    child->SetName(L"child");
    child->SetFixedHeight(30);
    root->Add(child);
    NativeTestWindow* window = Make(RECT{50, 50, 250, 150}, layered, root);
    EXPECT_EQ((GetWindowLongW(window->GetHWND(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0, layered);
    ASSERT_TRUE(PumpUntil([&] { return !window->IsArrangeNeeded(); })) << layered;
    const RECT pos = child->GetPos(true);
    // The window is 200 px wide (50 to 250), so the VBox stretches the child across its full
    // width, while its height stays at the fixed 30.
    EXPECT_EQ(pos.right - pos.left, 200);
    EXPECT_EQ(pos.bottom - pos.top, 30);
    EXPECT_EQ(window->FindControlByName(L"child"), child);
    POINT inside = {10, 10};
    // FindControl takes client coordinates, and (10, 10) lies inside the child, which takes the
    // top 30 px.
    EXPECT_EQ(window->FindControl(inside), child);
    DestroyWindow(window->GetHWND());
    EXPECT_TRUE(window->destroyed);
  }
}

// Two areas changed in one paint cycle, far apart: both reach the screen, the rest stays.
TEST_F(Window_, AnUpdateRepaintsEveryChangedAreaOnTheScreen) {
  // The colours are registered by name so that SetBkColor can refer to them.
  const std::pair<const wchar_t*, const wchar_t*> kColors[] = {
      {L"grey", L"#FF808080"}, {L"blue", L"#FF0000FF"}, {L"green", L"#FF00FF00"},
      {L"red", L"#FFFF0000"}, {L"white", L"#FFFFFFFF"}};
  for (const auto& [name, value] : kColors) GlobalManager::AddTextColor(name, value);
  for (bool layered : {false, true}) {
    auto* root = new VBox();
    root->SetBkColor(L"grey");
    Control* rows[3];
    for (Control*& row : rows) {
      row = new Control();
      row->SetFixedHeight(20);
      root->Add(row);
    }
    // The layout from the top is: rows[0] from 0 to 20 in blue, rows[1] from 20 to 80 with no
    // colour of its own so the grey root shows through, and rows[2] from 80 to 100 in green.
    // Probes at y = 10, 50 and 90 land one in each row.
    rows[1]->SetFixedHeight(60);
    rows[0]->SetBkColor(L"blue");
    rows[2]->SetBkColor(L"green");
    NativeTestWindow* window = Make(RECT{50, 50, 150, 150}, layered, root);
    // What the window shows: a plain window's surface through its own DC, a layered one's on
    // the screen.
    HWND source = layered ? nullptr : window->GetHWND();
    HDC dc = GetDC(source);
    // The screen DC sees a layered window at its screen position (50, 50), so the probes are
    // offset by that amount. The window's own DC starts at 0.
    const int origin = layered ? 50 : 0;
    auto pixel = [&](int y) { return GetPixel(dc, origin + 50, origin + y); };
    // The probe waits for the last row to turn green, which means the first full frame has been
    // drawn, and then checks the other two rows.
    ASSERT_TRUE(PumpUntil([&] { return pixel(90) == RGB(0, 255, 0); })) << layered;
    EXPECT_EQ(pixel(10), RGB(0, 0, 255)) << layered;
    EXPECT_EQ(pixel(50), RGB(128, 128, 128)) << layered;

    PumpFor(600);  // the show animation's end
    // Both colour changes happen before any pump, so they fall into one paint cycle. They are at
    // the top and the bottom, and the grey row between them must keep its colour.
    rows[0]->SetBkColor(L"red");
    rows[2]->SetBkColor(L"white");
    PumpUntil([&] { return pixel(10) == RGB(255, 0, 0) && pixel(90) == RGB(255, 255, 255); });
    EXPECT_EQ(pixel(10), RGB(255, 0, 0)) << layered;
    EXPECT_EQ(pixel(50), RGB(128, 128, 128)) << layered;
    EXPECT_EQ(pixel(90), RGB(255, 255, 255)) << layered;
    ReleaseDC(source, dc);
    DestroyWindow(window->GetHWND());
  }
}

// The show fade draws the tree once and then only changes the layered window's alpha; the
// first frame on the screen (for a layered window, at a visible alpha) is reported once, and
// goes out with the first paint rather than on the fade timer's first tick.
TEST_F(Window_, TheShowFadeDrawsOnceAndReportsItsFirstVisibleFrame) {
  // CountingControl counts its Paint calls, which shows whether the fade's alpha steps redraw the
  // tree.
  struct CountingControl : Control {
    void Paint(IRenderContext* context, const RECT& dirty) override {
      ++paints;
      Control::Paint(context, dirty);
    }
    int paints = 0;
  };
  GlobalManager::AddTextColor(L"blue", L"#FF0000FF");
  for (bool layered : {true, false}) {
    auto* root = new VBox();
    auto* child = new CountingControl();
    child->SetBkColor(L"blue");
    root->Add(child);
    NativeTestWindow* window = Make(RECT{50, 50, 150, 150}, layered, root);
    // first_frame_alphas gets one entry each time the window reports a first visible frame.
    ASSERT_TRUE(PumpUntil([&] { return !window->first_frame_alphas.empty(); })) << layered;
    EXPECT_TRUE(window->first_frame_in_paint) << layered;
    if (layered) {
      // A layered window must not report a first frame drawn at alpha 0.
      EXPECT_GT(window->first_frame_alphas[0], 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return window->GetWindowAlpha() == 255; })) << layered;
    // The extra 100 ms after full alpha gives a late duplicate report time to arrive before the
    // count is checked.
    PumpFor(100);
    EXPECT_EQ(window->first_frame_alphas.size(), 1u) << layered;
    if (layered) {
      EXPECT_EQ(child->paints, 1) << "drawn again for an alpha step";
      HDC screen = GetDC(nullptr);
      // Screen point (100, 100) is the centre of the window at 50..150, where the blue child is
      // drawn.
      EXPECT_EQ(GetPixel(screen, 100, 100), RGB(0, 0, 255));
      ReleaseDC(nullptr, screen);
    }
    DestroyWindow(window->GetHWND());
  }
}

// This test uses a stack window and does not call Make, so window_ stays empty and TearDown has
// nothing to destroy.
TEST_F(Window_, CaptionBitsAreRemoved) {
  NativeTestWindow window;
  HWND hwnd = window.CreateAt(RECT{0, 0, 50, 50}, false, WS_POPUP | WS_CAPTION);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0);
  DestroyWindow(hwnd);
}

TEST_F(Window_, AutoSizedRootResizesTheWindowAndCentres) {
  auto* root = new VBox();
  root->SetFixedWidth(kSizeAuto);
  root->SetFixedHeight(kSizeAuto);
  auto* child = new Control();
  child->SetFixedWidth(120);
  child->SetFixedHeight(70);
  root->Add(child);
  // The window starts at 10 x 10. The auto-sized root must grow the plain window to exactly the
  // child's 120 x 70.
  NativeTestWindow* window = Make(RECT{0, 0, 10, 10}, false, root);
  ASSERT_TRUE(PumpUntil([&] { return !window->IsArrangeNeeded(); }));
  RECT rect;
  GetWindowRect(window->GetHWND(), &rect);
  EXPECT_EQ(rect.right - rect.left, 120);
  EXPECT_EQ(rect.bottom - rect.top, 70);
  window->CenterWindow();
  GetWindowRect(window->GetHWND(), &rect);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window->GetHWND(), MONITOR_DEFAULTTONEAREST), &monitor);
  // The window is centred in the work area: its left edge is the work-area centre minus half of
  // its 120 px width, which is 60.
  EXPECT_EQ(rect.left, (monitor.rcWork.left + monitor.rcWork.right) / 2 - 60);
}

TEST_F(Window_, CloseFadesThenPostsTheCodeAndDeletesLater) {
  auto* root = new VBox();
  auto* child = new Control();
  root->Add(child);
  NativeTestWindow* window = Make(RECT{0, 0, 100, 100}, true, root);
  ASSERT_TRUE(PumpUntil([&] { return !window->IsArrangeNeeded(); }));

  // Removing a child defers its deletion to the posted clean-up message.
  bool gone = false;
  // The Flag's destructor records when the child's user data is deleted. The test uses this to
  // detect when the child itself goes.
  struct Flag : UserDataBase {
    bool* gone;
    explicit Flag(bool* g) : gone(g) {}
    ~Flag() override { *gone = true; }
  };
  child->SetUserDataBase(new Flag(&gone));
  root->Remove(child);
  // Remove does not delete the child at once. The deletion happens only after pumping delivers the
  // posted clean-up message.
  EXPECT_FALSE(gone);
  EXPECT_TRUE(PumpUntil([&] { return gone; }));

  int closes = 0;
  // The handler counts only close events and returns true to let the close go on.
  window->AttachWindowClose([&](EventArgs* args) { closes += args->Type == kEventWindowClose; return true; });
  const DWORD start = GetTickCount();
  window->Close(7);
  // close_code stays -1 until the fade ends. After that the code 7 is delivered, and it must
  // arrive exactly once.
  EXPECT_EQ(window->close_code, -1);  // fading first
  ASSERT_TRUE(PumpUntil([&] { return window->destroyed; }));
  // At least 250 ms must pass, showing that the fade ran before the window was destroyed.
  EXPECT_GE(GetTickCount() - start, 250u);
  EXPECT_EQ(window->close_code, 7);
  EXPECT_EQ(closes, 1);
}

// A window whose events are recorded per control.
class Dispatch : public Window_ {
 protected:
  // There are three 50 px controls in a 150 px window, so control i covers x from 50i to 50i+50.
  // For example, x = 10 hits control 0, x = 60 hits control 1 and x = 110 hits control 2.
  void SetUp() override {
    Window_::SetUp();
    auto* root = new HBox();
    for (int i = 0; i < 3; ++i) {
      auto* control = new LoggingControl();
      control->SetFixedWidth(50);
      root->Add(control);
      controls.push_back(control);
    }
    window = Make(RECT{100, 100, 250, 150}, false, root);
    ASSERT_TRUE(PumpUntil([&] { return !window->IsArrangeNeeded(); }));
    hwnd = window->GetHWND();
  }
  // Send packs client coordinates. WM_CONTEXTMENU and WM_MOUSEWHEEL carry screen coordinates,
  // which is why those calls convert with ClientToScreen first.
  LRESULT Send(UINT message, WPARAM wparam, int x, int y) {
    return SendMessageW(hwnd, message, wparam, MAKELPARAM(x, y));
  }
  void Clear() {
    for (LoggingControl* control : controls) control->log.clear();
  }
  // The events of one control, without resize notifications.
  std::vector<int> Log(int index) {
    std::vector<int> log;
    for (int type : controls[index]->log)
      if (type != kEventResize) log.push_back(type);
    return log;
  }
  std::vector<LoggingControl*> controls;
  NativeTestWindow* window = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(Dispatch, ButtonsAndWheel) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
  Send(WM_LBUTTONUP, 0, 12, 10);
  // The first press moves the focus before the button-down arrives. A press and release on the
  // same control count one activation.
  EXPECT_EQ(Log(0), (std::vector<int>{kEventInternalSetFocus, kEventSetFocus, kEventMouseButtonDown,
                                      kEventMouseButtonUp}));
  EXPECT_EQ(controls[0]->activations, 1);

  // Released over another control: the pressed one gets the button-up, no click.
  Clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
  Send(WM_LBUTTONUP, 0, 60, 10);
  // No focus events appear this time because control 0 already holds the focus.
  EXPECT_EQ(Log(0), (std::vector<int>{kEventMouseButtonDown, kEventMouseButtonUp}));
  EXPECT_EQ(controls[0]->activations, 1);
  EXPECT_TRUE(controls[1]->log.empty());

  // Right button: 20, 21, then the context menu reaches the same control.
  Clear();
  Send(WM_RBUTTONDOWN, MK_RBUTTON, 60, 10);
  Send(WM_RBUTTONUP, 0, 60, 10);
  POINT screen = {60, 10};
  ClientToScreen(hwnd, &screen);
  SendMessageW(hwnd, WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(Log(1), (std::vector<int>{kEventInternalSetFocus, kEventSetFocus, kEventMouseRightButtonDown,
                                      kEventMouseRightButtonUp, kEventInternalMenu}));
  // The right press moves the focus as well, so control 0 gets the two kill-focus events.
  EXPECT_EQ(Log(0), (std::vector<int>{kEventInternalKillFocus, kEventKillFocus}));

  Clear();
  screen = {110, 10};
  ClientToScreen(hwnd, &screen);
  // The wheel delta of -120 is in the high word. The event goes to control 2 under the pointer,
  // not to control 1, which holds the focus.
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(Log(2), std::vector<int>{kEventMouseScrollWheel});
}

TEST_F(Dispatch, HoverEndsOnEveryLeave) {
  Send(WM_MOUSEMOVE, 0, 10, 10);
  EXPECT_EQ(window->GetHoverControl(), controls[0]);
  EXPECT_EQ(controls[0]->GetState(), kControlStateHot);
  Send(WM_MOUSEMOVE, 0, 60, 10);
  // Moving from x = 10 to x = 60 moves the hover from control 0 to control 1, closing control 0's
  // enter, move, leave sequence.
  EXPECT_EQ(Log(0), (std::vector<int>{kEventMouseEnter, kEventMouseMove, kEventMouseLeave}));
  EXPECT_EQ(window->GetHoverControl(), controls[1]);
  // Wine posts no leave when tracking began outside: the test sends it, armed or not.
  SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(60, 10));
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(window->GetHoverControl(), nullptr);
  EXPECT_EQ(controls[1]->GetState(), kControlStateNormal);
  // The hover control is already null here, so the second leave has nothing to end.
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);  // a second leave is harmless
}

// comctl32 loads at the first tooltip: the hover over a control with a tooltip text makes the
// tooltip window.
TEST_F(Dispatch, TheFirstTooltipMakesItsWindow) {
  // The lambda searches the thread's windows for a tooltips_class32 window owned by the given
  // window. The callback returns FALSE to stop at the first match.
  auto tooltip_of = [](HWND owner) {
    std::pair<HWND, HWND> search = {owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND candidate, LPARAM found) {
      auto* pair = reinterpret_cast<std::pair<HWND, HWND>*>(found);
      wchar_t name[64] = {};
      GetClassNameW(candidate, name, 64);
      if (std::wstring(name) != L"tooltips_class32" || GetWindow(candidate, GW_OWNER) != pair->first)
        return TRUE;
      pair->second = candidate;
      return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.second;
  };
  EXPECT_EQ(tooltip_of(hwnd), nullptr);
  controls[1]->SetToolTipText(L"tip");
  Send(WM_MOUSEMOVE, 0, 60, 10);
  // Hovering over control 1, which now has tooltip text, is what creates the tooltip window.
  SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(60, 10));
  EXPECT_NE(tooltip_of(hwnd), nullptr);
}

TEST_F(Dispatch, KeysGoToTheFocusAndTabWraps) {
  window->SetFocusControl(controls[1]);
  Clear();
  Send(WM_KEYDOWN, 'A', 0, 0);
  Send(WM_CHAR, 'a', 0, 0);
  Send(WM_KEYUP, 'A', 0, 0);
  EXPECT_EQ(Log(1), (std::vector<int>{kEventKeyDown, kEventChar, kEventKeyUp}));

  Send(WM_KEYDOWN, VK_TAB, 0, 0);
  // Tab moves the focus forward from control 1 to control 2.
  EXPECT_EQ(window->GetFocusControl(), controls[2]);
  // The root is a tab stop too: the walk wraps to it, then to the first control.
  Send(WM_KEYDOWN, VK_TAB, 0, 0);
  EXPECT_EQ(window->GetFocusControl(), static_cast<Control*>(window->GetRoot()));
  Send(WM_KEYDOWN, VK_TAB, 0, 0);
  EXPECT_EQ(window->GetFocusControl(), controls[0]);
  // SetNextTabControl(false) walks backwards, from control 0 to the root and then to control 2.
  window->SetNextTabControl(false);
  EXPECT_EQ(window->GetFocusControl(), static_cast<Control*>(window->GetRoot()));
  window->SetNextTabControl(false);
  EXPECT_EQ(window->GetFocusControl(), controls[2]);
}

TEST_F(Dispatch, KillFocusKeepsThePointAndCloseWhileHeldClicksNothing) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
  // The point in the kill-focus lParam is ignored: the last mouse position stays at the
  // button-down point (10, 10).
  SendMessageW(hwnd, WM_KILLFOCUS, 0, MAKELPARAM(77, 33));
  EXPECT_EQ(window->GetLastMousePos().x, 10);
  EXPECT_EQ(window->GetClickControl(), controls[0]);  // no button-up flag: capture stays
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  // The button was never released, so closing the window gives control 0 no activation.
  EXPECT_EQ(controls[0]->activations, 0);
  EXPECT_TRUE(window->destroyed);
}

// The touch functions answer from this record (the test's screen point, in hundredths).
TOUCHINPUT g_touch = {};
// FakeTouchInfo has a plain function-pointer signature and cannot capture, so it reads the global
// g_touch record. Its coordinates are screen pixels times 100.
BOOL WINAPI FakeTouchInfo(HTOUCHINPUT, UINT, PTOUCHINPUT inputs, int) {
  inputs[0] = g_touch;
  return TRUE;
}
BOOL WINAPI FakeCloseTouch(HTOUCHINPUT) { return TRUE; }

TEST_F(Dispatch, TouchDownMoveUpAndSwallowedPointers) {
  // The real touch functions are saved and restored before the checks, so later tests see the real
  // functions again.
  TouchFunctions saved = GetTouchFunctions();
  GetTouchFunctions().get_touch_input_info = FakeTouchInfo;
  GetTouchFunctions().close_touch_input_handle = FakeCloseTouch;
  auto touch = [&](DWORD flags, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(hwnd, &point);
    g_touch.x = point.x * 100;
    g_touch.y = point.y * 100;
    g_touch.dwID = 1;
    g_touch.dwFlags = flags;
    // wParam 1 means one input. The handle value 1 only reaches the fake functions, which ignore
    // it.
    SendMessageW(hwnd, WM_TOUCH, 1, 1);
  };
  touch(TOUCHEVENTF_DOWN, 10, 10);
  touch(TOUCHEVENTF_MOVE, 10, 10);  // same point: nothing
  touch(TOUCHEVENTF_MOVE, 12, 10);
  touch(TOUCHEVENTF_UP, 12, 10);
  GetTouchFunctions() = saved;
  std::vector<int> touches;
  // Only events in the touch range are kept, dropping the mouse and focus events that touches also
  // produce.
  for (int type : Log(0))
    if (type >= kEventTouchDown && type <= kEventTouchUp) touches.push_back(type);
  EXPECT_EQ(touches, (std::vector<int>{kEventTouchDown, kEventTouchMove, kEventTouchUp}));

  // A pointer message without the primary flag is swallowed.
  Clear();
  // The handler returns 0 and control 0 receives no event at all.
  EXPECT_EQ(SendMessageW(hwnd, WM_POINTERDOWN, 1, MAKELPARAM(10, 10)), 0);
  EXPECT_TRUE(Log(0).empty());
}

TEST_F(Dispatch, RealClickThroughTheXServer) {
  SetForegroundWindow(hwnd);
  PumpFor(200);
  // Point (75, 20) lies in control 1. Without xdotool the test is skipped instead of failing.
  if (!XClick(hwnd, POINT{75, 20})) GTEST_SKIP() << "xdotool not available";
  EXPECT_TRUE(PumpUntil([&] { return controls[1]->activations == 1; }));
}

// RecordingWindow is used here without a native window, to test only the name table.
TEST(WindowNames, DeletingAControlErasesOnlyItsOwnEntries) {
  RecordingWindow window;
  auto* root = new Box();
  auto* first = new Control();
  auto* second = new Control();
  auto* renamed = new Control();
  first->SetName(L"same");
  second->SetName(L"same");
  renamed->SetName(L"old");
  root->Add(first);
  root->Add(second);
  root->Add(renamed);
  window.AttachRoot(root);
  // A second control registered under the same name replaces the first in lookups.
  EXPECT_EQ(window.FindControlByName(L"same"), second);  // the later one wins
  // Turning off delayed destruction lets Remove delete children without a message pump, which the
  // lookups that follow rely on.
  root->SetDelayedDestroy(false);
  window.InitControls(first, root);  // registers `first` again under "same"
  root->Remove(second);
  // Removing `second` erases "same" only because it pointed to `second`. The re-registered `first`
  // is found again.
  EXPECT_EQ(window.FindControlByName(L"same"), first);
  renamed->SetName(L"new");
  window.InitControls(renamed, root);  // now under both names
  root->Remove(renamed);
  // The removed control's entries under its old name and its new name both go, while "same" still
  // resolves to `first`.
  EXPECT_EQ(window.FindControlByName(L"old"), nullptr);
  EXPECT_EQ(window.FindControlByName(L"new"), nullptr);
  EXPECT_EQ(window.FindControlByName(L"same"), first);
}

TEST(WindowServices, PathsGroupsAndLimits) {
  Window window;
  window.SetResourcePath(L"skin");
  // A backslash is appended when the path has no trailing separator. A path that already ends in
  // '/' is kept as it is.
  EXPECT_EQ(window.GetResourcePath(), L"skin\\");
  window.SetResourcePath(L"skin/");
  EXPECT_EQ(window.GetResourcePath(), L"skin/");
  Control a, b, c;
  EXPECT_TRUE(window.AddOptionGroup(L"g", &a));
  // Adding the same control to a group twice fails. The remaining members keep their insertion
  // order after a removal.
  EXPECT_FALSE(window.AddOptionGroup(L"g", &a));
  EXPECT_TRUE(window.AddOptionGroup(L"g", &b));
  EXPECT_TRUE(window.AddOptionGroup(L"g", &c));
  window.RemoveOptionGroup(L"g", &b);
  const OptionGroup* group = window.GetOptionGroup(L"g");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::vector<Control*>(group->begin(), group->end()), (std::vector<Control*>{&a, &c}));
  window.RemoveOptionGroup(L"g", &a);
  window.RemoveOptionGroup(L"g", &c);
  // A group with no members left is removed entirely.
  EXPECT_EQ(window.GetOptionGroup(L"g"), nullptr);
  window.SetMinInfo(0, 300);  // shadow attached by default
  EXPECT_EQ(window.GetMinInfo().cx, 0);
  // The minimum height of 300 grows by the 14 px shadow on each side to 328. A zero width stays
  // zero.
  EXPECT_EQ(window.GetMinInfo().cy, 328);
}

}  // namespace
}  // namespace ui
