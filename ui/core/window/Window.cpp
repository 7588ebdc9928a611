/*
 * Binds a native window to a tree of controls. Create registers either a plain class or a
 * superclass copied from an existing one, and passes this object as the creation parameter.
 * WindowProc or SuperClassWindowProc stores the pointer on WM_NCCREATE and routes every later
 * message to HandleMessage until WM_NCDESTROY, where OnFinalMessage ends the object's tie to the
 * handle. Init must follow a successful Create to set up the paint DC and render context.
 * AttachRoot installs a root box, binds its controls to the window and indexes their names; a
 * replaced root goes to a delayed-cleanup list that is deleted later.
 */
#include "window/Window.h"

#include "control/Control.h"
#include "control/AnimationManager.h"
#include "layout/Box.h"
#include "render/RenderInterfaces.h"
#include "resources/GlobalManager.h"
#include "resources/LanguageTable.h"
#include "system/DpiManager.h"
#include "system/TouchInput.h"
#include "system/WindowsVersion.h"
#include "timing/TimerManager.h"

namespace ui {
namespace {

constexpr wchar_t kWindowProperty[] = L"WndX";

}  // namespace

// Starts from the stock GUI font's metrics and swaps in the framework's default face when one is
// set; _TRUNCATE cuts a long name to fit lfFaceName instead of failing.
Window::Window() {
  LOGFONTW font = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  font.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face = GlobalManager::GetDefaultFontName();
  if (!face.empty()) wcsncpy_s(font.lfFaceName, face.c_str(), _TRUNCATE);
  default_font_ = CreateFontIndirectW(&font);
}

Window::~Window() {
  close_timer_.Cancel();
  ReleaseWeakFlag();
  // Controls still queued for delayed cleanup are deleted before the current tree.
  DeleteDelayed();
  // The tree's controls must not reach back into a half-destroyed window.
  Box* root = root_;
  root_ = nullptr;
  focus_ = hover_candidate_ = hover_ = click_ = key_ = touch_ = pointer_ = nullptr;
  delete root;
  if (default_font_) DeleteObject(default_font_);
  if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
  if (paint_dc_) ReleaseDC(hwnd_, paint_dc_);
}

bool Window::RegisterWindowClass() {
  WNDCLASSW wc = {};
  wc.style = GetClassStyle();
  wc.lpfnWndProc = WindowProc;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hInstance = GetModuleHandleW(nullptr);
  const std::wstring name = GetWindowClassName();
  wc.lpszClassName = name.c_str();
  // A class that an earlier window already registered under the same name counts as success, so
  // every instance can go through Create.
  return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Window::RegisterSuperClass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  const std::wstring super = GetSuperClassName();
  // The class is looked up first among system classes (null instance), then among this module's.
  // Its procedure is kept in old_proc_, so HandleMessage can pass unhandled messages on to it.
  if (!GetClassInfoExW(nullptr, super.c_str(), &wc) &&
      !GetClassInfoExW(GetModuleHandleW(nullptr), super.c_str(), &wc))
    return false;
  old_proc_ = wc.lpfnWndProc;
  wc.lpfnWndProc = SuperClassWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  const std::wstring name = GetWindowClassName();
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND Window::Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style, bool layered,
                    const RECT& rect) {
  const bool registered = GetSuperClassName().empty() ? RegisterWindowClass() : RegisterSuperClass();
  if (!registered) return nullptr;
  layered_ = layered;
  const std::wstring class_name = GetWindowClassName();
  // Passing this as the creation parameter is what the window procedures pick up on WM_NCCREATE.
  HWND hwnd = CreateWindowExW(layered ? ex_style | WS_EX_LAYERED : ex_style, class_name.c_str(),
                              name, style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, parent, nullptr, GetModuleHandleW(nullptr),
                              this);
  // A failed creation may have deleted this object already (its final message ran): only
  // the local handle may be used from here on.
  if (!hwnd) return nullptr;
  const LONG created_style = GetWindowLongW(hwnd, GWL_STYLE);
  // 0xFF3FFFFF is ~WS_CAPTION: it clears the WS_BORDER and WS_DLGFRAME bits, so a window asked for
  // with a caption ends up without one.
  if (created_style & WS_CAPTION) SetWindowLongW(hwnd, GWL_STYLE, created_style & 0xFF3FFFFF);
  return hwnd;
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* window = nullptr;
  // Messages that arrive before WM_NCCREATE find no pointer in GWLP_USERDATA and go to
  // DefWindowProcW below.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    window = static_cast<Window*>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  } else {
    window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY && window) {
      // The previous procedure handles WM_NCDESTROY first. The pointer is then cleared so no later
      // message reaches the object, and OnFinalMessage is the last use of window in this call.
      const LRESULT result = CallWindowProcW(window->old_proc_, hwnd, message, wparam, lparam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      if (window->subclassed_) window->Unsubclass();
      window->OnFinalMessage(hwnd);
      return result;
    }
  }
  return window ? window->HandleMessage(message, wparam, lparam)
                : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Window::SuperClassWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  Window* window = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    window = static_cast<Window*>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    // The pointer is kept in a window property, which leaves GWLP_USERDATA to the procedure of the
    // class being superclassed.
    SetPropW(hwnd, kWindowProperty, window);
  } else {
    window = static_cast<Window*>(GetPropW(hwnd, kWindowProperty));
    if (message == WM_NCDESTROY && window) {
      const LRESULT result = CallWindowProcW(window->old_proc_, hwnd, message, wparam, lparam);
      if (window->subclassed_) window->Unsubclass();
      SetPropW(hwnd, kWindowProperty, nullptr);
      // Unlike WindowProc, this path also clears hwnd_ before the final message.
      window->hwnd_ = nullptr;
      window->OnFinalMessage(hwnd);
      return result;
    }
  }
  return window ? window->HandleMessage(message, wparam, lparam)
                : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  bool handled = false;
  const LRESULT result = HandleWindowMessage(message, wparam, lparam, handled);
  if (handled) return result;
  // Messages that HandleWindowMessage leaves unhandled go to old_proc_: the superclass's own
  // procedure, or DefWindowProcW after Unsubclass.
  return CallWindowProcW(old_proc_, hwnd_, message, wparam, lparam);
}

void Window::Init(HWND hwnd) {
  hwnd_ = hwnd;
  // The DC is held for the window's lifetime; the destructor releases it.
  paint_dc_ = GetDC(hwnd);
  GlobalManager::CreateRenderContext(render_context_);
  RegisterTouchWindowWrapper(hwnd);
}

void Window::ShowWindow(bool show, bool take_focus) {
  if (!IsWindow(hwnd_)) return;
  ::ShowWindow(hwnd_, show ? (take_focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void Window::Close(UINT code) {
  if (!IsWindow(hwnd_)) return;
  // Without a root, or on a Windows version before 6.0, WM_CLOSE is posted at once with no fade.
  if (!root_ || !IsWindowsVersionAtLeast(6, 0)) {
    PostMessageW(hwnd_, WM_CLOSE, code, 0);
    return;
  }
  // The root fades out, and WM_CLOSE is posted once, 300 ms later. The lambda captures only the
  // handle and the code, and the timer is owned by close_timer_'s flag, which the destructor
  // cancels.
  static_cast<Control*>(root_)->SetFadeVisible(false);
  HWND hwnd = hwnd_;
  TimerManager::GetInstance()->AddTimer(
      close_timer_.GetWeakFlag(), [hwnd, code] { PostMessageW(hwnd, WM_CLOSE, code, 0); }, 300, 1);
}

void Window::PlayShowAnimation() {
  if (!root_ || !IsWindowsVersionAtLeast(6, 0)) return;
  Control* root = static_cast<Control*>(root_);
  // Both the root and window_alpha_ start at 0, and each value the reset fade player produces goes
  // to ApplyFadeAlpha.
  AnimationPlayer* player = root->GetAnimationManager().ResetFadeAlpha();
  root->SetAlpha(0);
  window_alpha_ = 0;
  player->SetCallback(MakeWeakCallback([this](int value) { ApplyFadeAlpha(value); }));
  root->SetFadeVisible(true);
}

void Window::OnFinalMessage(HWND hwnd) {
  UnregisterTouchWindowWrapper(hwnd);
  // Handlers for kEventWindowClose run first, then those for kEventAll, all with args typed
  // kEventWindowClose; a handler that returns false stops only the rest of its own list.
  for (int type : {static_cast<int>(kEventWindowClose), static_cast<int>(kEventAll)}) {
    auto found = listeners_.find(type);
    if (found == listeners_.end()) continue;
    EventArgs args;
    args.Type = kEventWindowClose;
    args.dwTimestamp = GetTickCount();
    args.ptMouse = last_mouse_;
    for (const auto& handler : EventHandlerList(found->second))
      if (!(*handler)(&args)) break;
  }
}

bool Window::AttachRoot(Box* root) {
  // Focus and every tracked control pointer are cleared first, because they point into the old
  // tree.
  SetFocusControl(nullptr);
  key_ = hover_candidate_ = hover_ = click_ = touch_ = pointer_ = nullptr;
  // The old root is detached and queued for delayed cleanup rather than deleted here, so it
  // outlives the message being handled now.
  if (root_) AddDelayedCleanup(static_cast<Control*>(root_));
  root_ = root;
  arrange_needed_ = true;
  show_animation_pending_ = true;
  // A null root returns false but leaves layout and the show animation marked as pending.
  if (!root) return false;
  // The first paint lays the new tree out.
  if (hwnd_) Invalidate(RECT{0, 0, 0x7FFF, 0x7FFF});
  Control* control = static_cast<Control*>(root);
  OptionGroupBatch groups(&option_groups_);
  control->SetWindow(this, nullptr, true);
  RegisterNames(control);
  return true;
}

bool Window::InitControls(Control* control, Box* parent) {
  if (!control) return false;
  OptionGroupBatch groups(&option_groups_);
  // When no parent is given, the control keeps its current parent.
  control->SetWindow(this, parent ? parent : control->GetParent(), true);
  RegisterNames(control);
  return true;
}

void Window::RegisterNames(Control* control) {
  control->FindControl(
      [this](Control* found, void*) -> Control* {
        // The callback always returns nullptr; it finds nothing and is used only to visit each
        // control and register its name.
        if (!found->GetName().empty()) names_.Register(found->GetName(), found);
        return nullptr;
      },
      nullptr, 0);
}

void Window::ReapObjects(Control* control) {
  // Clears every tracked pointer that equals control, so later input cannot reach it.
  for (Control** field : {&focus_, &hover_candidate_, &hover_, &click_, &key_, &touch_, &pointer_})
    if (*field == control) *field = nullptr;
  // Only entries that point at this control go: a live control of the same name stays
  // findable, and a renamed control leaves nothing behind.
  names_.Forget(control);
}

void Window::AddDelayedCleanup(Control* control) {
  // The control is detached at once and deleted later by DeleteDelayed. Without a window no
  // message is posted, and deletion waits for the destructor.
  control->SetWindow(this, nullptr, false);
  delayed_cleanup_.push_back(control);
  if (hwnd_) PostMessageW(hwnd_, kDelayedCleanupMessage, 0, 0);
}

void Window::DeleteDelayed() {
  std::vector<Control*> controls;
  // The list is swapped out first, so a control deleted here can queue more controls without
  // touching the vector being walked; those wait for the next pass.
  controls.swap(delayed_cleanup_);
  for (Control* control : controls) delete control;
}

Control* Window::FindControl(POINT point) const {
  // Registered finders are asked first and win over the tree; otherwise the tree is searched
  // topmost first for a visible, hit-testable control whose rectangle holds the point.
  for (const ControlFinder& finder : finders_)
    if (Control* found = finder(point)) return found;
  if (!root_) return nullptr;
  return static_cast<Control*>(root_)->FindControl(
      [](Control* control, void* data) -> Control* {
        const RECT pos = control->GetPos(true);
        return PtInRect(&pos, *static_cast<POINT*>(data)) ? control : nullptr;
      },
      &point, kFindVisible | kFindHitTest | kFindTopFirst);
}

Control* Window::FindControlByName(const std::wstring& name) const {
  return names_.Find(name);
}

bool Window::SendNotify(Control* control, int type, WPARAM wparam, LPARAM lparam) {
  EventArgs args;
  args.Type = type;
  args.pSender = control;
  args.dwTimestamp = GetTickCount();
  args.ptMouse = last_mouse_;
  args.wParam = wparam;
  args.lParam = lparam;
  control->HandleMessageTemplate(args);
  return true;
}

void Window::SetResourcePath(const std::wstring& path) {
  resource_path_ = path;
  // A separator is appended only when one is missing: "skin" becomes "skin\", while "skin/" and ""
  // stay as they are.
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') resource_path_ += L'\\';
}

const std::wstring& Window::GetClassAttributes(const std::wstring& name) const {
  // An unknown name returns a reference to a shared empty string, so no entry is added and the
  // reference stays valid.
  static const std::wstring kNone;
  auto found = classes_.find(name);
  return found == classes_.end() ? kNone : found->second;
}

void Window::SetText(const std::wstring& text_id) {
  SetWindowTextW(hwnd_, LanguageTable::GetInstance()->GetStringViaID(text_id).c_str());
}

namespace {

// Scales by DPI and, with a shadow attached, adds the shadow's padding to each nonzero side; a
// zero side stays zero. For example, 100 at 150% gives 150, and padding of 10 on each side makes
// it 170.
SIZE ScaledLimit(int cx, int cy, const Shadow& shadow) {
  SIZE size = {DpiManager::GetInstance()->ScaleInt(cx), DpiManager::GetInstance()->ScaleInt(cy)};
  if (shadow.IsAttached()) {
    const RECT padding = shadow.GetPadding();
    if (size.cx != 0) size.cx += padding.left + padding.right;
    if (size.cy != 0) size.cy += padding.top + padding.bottom;
  }
  return size;
}

}  // namespace

void Window::SetMinInfo(int cx, int cy) { min_size_ = ScaledLimit(cx, cy, shadow_); }

void Window::SetMaxInfo(int cx, int cy) { max_size_ = ScaledLimit(cx, cy, shadow_); }

// Unlike the min and max limits, the padding is added even to a zero size. The window is resized
// at once only while it has a handle and no root yet; otherwise the size is only stored.
void Window::SetInitSize(int cx, int cy, bool scale) {
  if (scale) {
    cx = DpiManager::GetInstance()->ScaleInt(cx);
    cy = DpiManager::GetInstance()->ScaleInt(cy);
  }
  if (shadow_.IsAttached()) {
    const RECT padding = shadow_.GetPadding();
    cx += padding.left + padding.right;
    cy += padding.top + padding.bottom;
  }
  init_size_ = SIZE{cx, cy};
  if (!root_ && hwnd_)
    SetWindowPos(hwnd_, nullptr, 0, 0, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

void Window::CenterWindow() {
  RECT window_rect;
  GetWindowRect(hwnd_, &window_rect);
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT center = work;
  // Centres on the owner when it has a non-minimised one, otherwise on the work area of the
  // monitor nearest the owner or window, then clamps into that work area. With work 0..1920, an
  // owner at 1700..1900 and a width of 400: x = 1800 - 200 = 1600, and 1600 + 400 > 1920 gives
  // 1520.
  if (owner && !IsIconic(owner)) GetWindowRect(owner, &center);
  const int width = window_rect.right - window_rect.left;
  const int height = window_rect.bottom - window_rect.top;
  int x = (center.left + center.right) / 2 - width / 2;
  int y = (center.top + center.bottom) / 2 - height / 2;
  if (x < work.left)
    x = work.left;
  else if (x + width > work.right)
    x = work.right - width;
  if (y < work.top)
    y = work.top;
  else if (y + height > work.bottom)
    y = work.bottom - height;
  SetWindowPos(hwnd_, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Unsubclass() {
  if (!IsWindow(hwnd_) || !subclassed_) return;
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_proc_));
  // After the procedure is restored, HandleMessage forwards unhandled messages to DefWindowProcW.
  old_proc_ = DefWindowProcW;
  subclassed_ = false;
}

void Window::Invalidate(const RECT& rect) {
  // Rectangles accumulate in dirty_. Only the first one after dirty_ was empty reaches
  // InvalidateRect, and for a layered window it also posts one kLayeredPaintMessage; later ones
  // only widen dirty_.
  if (!hwnd_ || IsRectEmpty(&rect)) return;
  const bool pending = !IsRectEmpty(&dirty_);
  UnionRect(&dirty_, &dirty_, &rect);
  if (pending) return;
  InvalidateRect(hwnd_, &rect, FALSE);
  if (layered_) PostMessageW(hwnd_, kLayeredPaintMessage, 0, 0);
}

}  // namespace ui
