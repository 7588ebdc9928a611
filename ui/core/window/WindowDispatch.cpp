// Windows messages turned into control events: capture, hover, focus, keys and Tab.
#include <windowsx.h>

#include <algorithm>
#include <iterator>

#include "control/Control.h"
#include "layout/Box.h"
#include "system/TouchInput.h"
#include "widgets/edit/RichEdit.h"
#include "window/Window.h"

namespace ui {
namespace {

// lparam packs client x in its low word and y in its high word. The GET_X/GET_Y macros sign-extend
// each half, so points left of or above the client area come out negative instead of near 65535.
POINT ClientPoint(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// Every dispatch path goes through here, so a null target (nothing under the point, no focus, no
// capture) is simply dropped rather than checked at each call site.
void Send(Control* control, int type, WPARAM wparam, LPARAM lparam, POINT point,
          wchar_t key = 0, float pressure = 0.0f) {
  if (control) control->SendEvent(type, wparam, lparam, key, point, pressure);
}

}  // namespace

// FindControl may return a control that belongs to another window. This keeps only this window's
// controls, so presses, wheel and pointer-down never capture or notify a foreign control.
Control* Window::OurControlAt(POINT point) const {
  Control* control = FindControl(point);
  return control && control->GetWindow() == this ? control : nullptr;
}

// A double click passes set_focus as false, so only the first press of the pair moves focus. The
// mouse capture keeps moves and the release coming to this window after the cursor leaves it.
void Window::CaptureFor(Control* control, bool set_focus) {
  if (set_focus) control->SetFocus();
  SetCapture(hwnd_);
  mouse_captured_ = true;
}

void Window::EndCapture() {
  ReleaseCapture();
  mouse_captured_ = false;
}

// Filters see every message first, in the order they were added. The first one that sets
// `filtered` ends dispatch with its own result.
LRESULT Window::HandleWindowMessage(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  handled = false;
  // The loop walks a copy, so a filter may add filters during its call without invalidating the
  // iteration.
  for (IUIMessageFilter* filter : std::vector<IUIMessageFilter*>(filters_)) {
    bool filtered = false;
    const LRESULT result = filter->MessageHandler(message, wparam, lparam, filtered);
    // WM_MOUSEMOVE is never stopped by a filter, so hover tracking and enter/leave events keep
    // running whatever a filter reports.
    if (filtered && message != WM_MOUSEMOVE) {
      handled = true;
      return result;
    }
  }
  switch (message) {
    case WM_SIZE:
      if (focus_) Send(focus_, kEventWindowSize, wparam, lparam, last_mouse_);
      if (root_) root_->Arrange();
      // A new size repaints everything (the root may not have a position yet).
      if (root_) Invalidate(RECT{0, 0, 0x7FFF, 0x7FFF});
      // Only maximize and restore reach the shadow. Minimize and the other size codes leave it
      // unchanged.
      if (shadow_.IsAttached() && (wparam == SIZE_MAXIMIZED || wparam == SIZE_RESTORED))
        shadow_.MaximizedOrRestored(wparam == SIZE_MAXIMIZED);
      handled = true;
      return 0;
    case WM_KILLFOCUS: {
      // This message carries no mouse point: the last one stays.
      Control* captured = pointer_ ? pointer_ : touch_ ? touch_ : click_;
      // The held control is chosen in the order pointer, touch, mouse. It gets a synthetic
      // button-up only if it asks for one, and only then are all three captures cleared.
      if (captured && captured->NeedsButtonUpOnKillFocus()) {
        EndCapture();
        Send(captured, kEventMouseButtonUp, wparam, lparam, last_mouse_);
        click_ = touch_ = pointer_ = nullptr;
      }
      return 0;
    }
    case WM_PAINT:
    case kLayeredPaintMessage:
      OnPaint();
      handled = true;
      return 0;
    case WM_CLOSE:
      if (hover_) Send(hover_, kEventMouseLeave, 0, 0, last_mouse_);
      // A held button ends without activation: the capture goes, no click follows.
      for (Control** held : {&click_, &touch_, &pointer_}) {
        if (!*held) continue;
        // Each capture slot is cleared before the control's state is reset, so nothing the reset
        // triggers can see it still captured.
        Control* control = *held;
        *held = nullptr;
        control->SetMouseFocused(false);
        control->SetState(kControlStateNormal);
      }
      if (mouse_captured_) EndCapture();
      SetFocusControl(nullptr);
      // handled stays false here, so the caller still decides what a close does.
      if (HWND owner = GetWindow(hwnd_, GW_OWNER)) ::SetFocus(owner);
      return 0;
    case WM_ERASEBKGND:
      handled = true;
      return 1;
    case WM_SETCURSOR: {
      // Only the client area is handled here. Borders and the caption leave handled false.
      if (LOWORD(lparam) != HTCLIENT) return 0;
      handled = true;
      // While a button, touch or pointer is held, the cursor is claimed but not changed, so it
      // keeps its current shape until release.
      if (IsCaptured()) return 0;
      POINT point;
      GetCursorPos(&point);
      ScreenToClient(hwnd_, &point);
      last_mouse_ = point;
      Control* control = FindControl(point);
      if (!control) {
        handled = false;
        return 0;
      }
      Send(control, kEventSetCursor, wparam, lparam, point);
      return 0;
    }
    case WM_NOTIFY: {
      handled = true;
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (!header) return 0;
      // The notification is sent to the child window that raised it (hwndFrom), with the message
      // number raised by 0x2000. The child's answer becomes the result.
      return SendMessageW(header->hwndFrom, message + 0x2000, wparam, lparam);
    }
    case WM_CONTEXTMENU: {
      POINT point = ClientPoint(lparam);
      ScreenToClient(hwnd_, &point);
      last_mouse_ = point;
      // Only a press still held in click_ gets the menu event. Because a right release leaves
      // click_ set, the context menu that follows it reaches the control that was right-clicked.
      if (click_) {
        EndCapture();
        Control* control = click_;
        click_ = nullptr;
        Send(control, kEventInternalMenu, wparam, reinterpret_cast<LPARAM>(control), point);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (!focus_) return 0;
      if (wparam == VK_TAB) {
        // A rich edit that wants tab gets it as the WM_CHAR that follows.
        auto* edit = dynamic_cast<RichEdit*>(focus_);
        const bool edit_takes_tab =
            edit && edit->IsVisible() && edit->IsEnabled() && edit->IsWantTab();
        // GetKeyState is negative while Shift is down. So Tab moves forward, and Shift+Tab moves
        // backward.
        if (!edit_takes_tab) SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
        return 0;
      }
      // key_ remembers which control got the key-down. The matching key-up then goes to that
      // control even if focus has moved in between.
      key_ = focus_;
      Send(key_, kEventKeyDown, wparam, lparam, last_mouse_, static_cast<wchar_t>(wparam));
      return 0;
    case WM_KEYUP:
      if (key_) {
        Control* control = key_;
        key_ = nullptr;
        Send(control, kEventKeyUp, wparam, lparam, last_mouse_, static_cast<wchar_t>(wparam));
      }
      return 0;
    case WM_CHAR:
      Send(focus_, kEventChar, wparam, lparam, last_mouse_, static_cast<wchar_t>(wparam));
      return 0;
    case WM_IME_STARTCOMPOSITION:
      Send(focus_, kEventImeStartComposition, wparam, lparam, last_mouse_);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      Send(focus_, kEventImeEndComposition, wparam, lparam, last_mouse_);
      return 0;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // A zero lparam means no child window sent this. Such messages are left unhandled.
      if (!lparam) return 0;
      handled = true;
      return SendMessageW(reinterpret_cast<HWND>(lparam), message + 0x2000, wparam, lparam);
    case WM_MOUSEMOVE: {
      // While a touch or pointer contact is held, mouse messages synthesised from it are ignored.
      if (touch_ || pointer_) return 0;
      if (!mouse_tracking_) {
        // Hover tracking is armed once and stays off until WM_MOUSEHOVER or WM_MOUSELEAVE clears
        // the flag. The hover delay is 400 ms unless a tooltip exists, in which case the tooltip's
        // initial delay is used so hover and tooltip agree.
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, hwnd_, 400};
        if (tooltip_)
          track.dwHoverTime = static_cast<DWORD>(SendMessageW(tooltip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
        _TrackMouseEvent(&track);
        mouse_tracking_ = true;
      }
      const POINT point = ClientPoint(lparam);
      last_mouse_ = point;
      // A point over another window's control sends no move at all.
      if (!HandleMouseEnterLeave(point, wparam, lparam)) return 0;
      // A held button routes moves to the pressed control. Otherwise moves go to whatever control
      // is under the cursor, even if the enter/leave logic did not make it hover_.
      Send(click_ ? click_ : hover_candidate_, kEventMouseMove, wparam, lparam, point);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // A press during a touch or pointer contact is ignored, so only one kind of input holds
      // capture at a time.
      if (touch_ || pointer_) return 0;
      ::SetFocus(hwnd_);
      ArrangeBeforeInput();
      const POINT point = ClientPoint(lparam);
      last_mouse_ = point;
      Control* control = OurControlAt(point);
      if (!control) return 0;
      click_ = control;
      CaptureFor(control, message != WM_LBUTTONDBLCLK);
      const int type = message == WM_LBUTTONDOWN   ? kEventMouseButtonDown
                       : message == WM_RBUTTONDOWN ? kEventMouseRightButtonDown
                                                   : kEventInternalDoubleClick;
      Send(control, type, wparam, lparam, point);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const POINT point = ClientPoint(lparam);
      last_mouse_ = point;
      EndCapture();
      Control* control = click_;
      // Only the left release clears click_. The right-button path keeps it, as used by
      // WM_CONTEXTMENU.
      if (message == WM_LBUTTONUP) click_ = nullptr;
      Send(control, message == WM_LBUTTONUP ? kEventMouseButtonUp : kEventMouseRightButtonUp,
           wparam, lparam, point);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      POINT point = ClientPoint(lparam);
      ScreenToClient(hwnd_, &point);
      last_mouse_ = point;
      // The wheel delta is sign-extended through INT_PTR, so a notch down (-120) reaches the
      // control as a negative WPARAM and not as 65416.
      Send(OurControlAt(point), kEventMouseScrollWheel,
           static_cast<WPARAM>(static_cast<INT_PTR>(GET_WHEEL_DELTA_WPARAM(wparam))), lparam,
           point);
      return 0;
    }
    case WM_TOUCH:
      OnTouch(wparam, lparam);
      return 0;
    case WM_POINTERUPDATE:
    case WM_POINTERDOWN:
    case WM_POINTERUP:
    case WM_POINTERLEAVE:
    case WM_POINTERCAPTURECHANGED:
      return OnPointer(message, wparam, lparam, handled);
    case WM_MOUSEHOVER: {
      mouse_tracking_ = false;
      const POINT point = ClientPoint(lparam);
      Control* control = FindControl(point);
      // The tooltip follows the control under the hover point, even when hover_ is null or is a
      // different control.
      if (!control) return 0;
      if (hover_) Send(hover_, kEventMouseHover, wparam, lparam, point);
      ShowToolTip(control);
      handled = true;
      return 0;
    }
    case WM_MOUSELEAVE:
      if (tooltip_) SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool_info_));
      // Hover ends on every leave, armed tracking or not.
      mouse_tracking_ = false;
      if (hover_) {
        Control* control = hover_;
        hover_ = nullptr;
        Send(control, kEventMouseLeave, wparam, lparam, last_mouse_);
      }
      hover_candidate_ = nullptr;
      return 0;
    case kDelayedCleanupMessage:
      DeleteDelayed();
      return 0;
    default:
      return 0;
  }
}

// Moving from control A to control B sends A a leave and then B an enter. Staying on A sends
// nothing. Moving onto empty space sends A a leave and leaves hover_ null. The return value is
// false only for another window's control, and in that case hover_ is left untouched.
bool Window::HandleMouseEnterLeave(POINT point, WPARAM wparam, LPARAM lparam) {
  Control* candidate = FindControl(point);
  hover_candidate_ = candidate;
  if (candidate && candidate->GetWindow() != this) return false;
  if (hover_ != candidate && hover_) {
    Control* old = hover_;
    hover_ = nullptr;
    if (tooltip_) SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool_info_));
    Send(old, kEventMouseLeave, wparam, lparam, point);
  }
  if (candidate && candidate != hover_) {
    hover_ = candidate;
    Send(candidate, kEventMouseEnter, wparam, lparam, point);
  }
  return true;
}

void Window::SetFocusControl(Control* control) {
  // The window takes keyboard focus itself before an in-window control can hold focus, because key
  // messages only arrive at the focused HWND.
  if (hwnd_ && GetFocus() != hwnd_ && control && control != focus_) ::SetFocus(hwnd_);
  if (control == focus_) return;
  // focus_ is cleared before KillFocus is notified, so listeners already see no focused control.
  if (Control* old = focus_) {
    Send(old, kEventInternalKillFocus, 0, 0, last_mouse_);
    focus_ = nullptr;
    SendNotify(old, kEventKillFocus);
  }
  // A control that is foreign, hidden or disabled is refused. The old focus is still dropped, so
  // focus ends at null.
  if (!control || control->GetWindow() != this || !control->IsVisible() || !control->IsEnabled())
    return;
  focus_ = control;
  Send(control, kEventInternalSetFocus, 0, 0, last_mouse_);
  // The internal set-focus handler may move focus again. The notification is sent only if a focus
  // control still exists.
  if (focus_) SendNotify(focus_, kEventSetFocus);
}

bool Window::SetNextTabControl(bool forward) {
  // With a layout pending, a forward Tab only asks for a repaint and moves no focus. The walk
  // would otherwise use stale visibility.
  if (arrange_needed_ && forward) {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
  }
  if (!root_) return false;
  // The walk lists containers before their children; the focus control marks the place.
  std::vector<Control*> walk;
  root_->FindControl(
      [&walk](Control* control, void*) -> Control* {
        walk.push_back(control);
        return nullptr;
      },
      nullptr, kFindVisible | kFindEnabled | kFindMeFirst);
  // The current focus is never a stop, so one Tab always changes focus whenever any other stop
  // exists.
  auto is_stop = [this](Control* control) { return control != focus_ && control->AcceptsTabFocus(); };
  auto first = std::find_if(walk.begin(), walk.end(), is_stop);
  if (first == walk.end()) return true;
  auto at = std::find(walk.begin(), walk.end(), focus_);
  Control* target = *first;
  // Take a walk of [root, A, B, C] where A and C accept tab focus and B has focus. Forward gives
  // C. Forward from C wraps to A. Backward from A finds nothing before it and wraps to the last
  // stop, C. With no focus, or a focus that is not in the walk, the first stop is used.
  if (focus_ && at != walk.end()) {
    if (forward) {
      auto next = std::find_if(at + 1, walk.end(), is_stop);
      target = next != walk.end() ? *next : *first;
    } else {
      // A reverse iterator built from `at` starts at the element just before the focus control.
      auto before = std::find_if(std::make_reverse_iterator(at), walk.rend(), is_stop);
      target = before != walk.rend() ? *before : *std::find_if(walk.rbegin(), walk.rend(), is_stop);
    }
  }
  SetFocusControl(target);
  return true;
}

void Window::ShowToolTip(Control* control) {
  const std::wstring text = control->GetToolTipText();
  tool_info_ = {};
  tool_info_.cbSize = sizeof(TOOLINFOW);
  tool_info_.uFlags = TTF_IDISHWND;
  tool_info_.hwnd = hwnd_;
  tool_info_.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  tool_info_.hinst = GetModuleHandleW(nullptr);
  // The text lives only in this local string. The pointer is valid only for the messages sent
  // below and is cleared before returning.
  tool_info_.lpszText = const_cast<LPWSTR>(text.c_str());
  tool_info_.rect = control->GetPos(true);
  // The tooltip window and its single tool are created once. Later hovers only replace the tool's
  // text and rectangle.
  if (!tooltip_) {
    // comctl32 loads here, at the first tooltip, rather than before the first frame.
    InitCommonControls();
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_info_));
  }
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, control->GetToolTipWidth());
  SendMessageW(tooltip_, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool_info_));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool_info_));
  tool_info_.lpszText = nullptr;
}

// Only the first contact in the batch is used. A zero count returns at once, before the handle is
// closed.
void Window::OnTouch(WPARAM wparam, LPARAM lparam) {
  const UINT count = LOWORD(wparam);
  auto handle = reinterpret_cast<HTOUCHINPUT>(lparam);
  if (count == 0) return;
  std::vector<TOUCHINPUT> inputs(count);
  if (GetTouchInputInfoWrapper(handle, count, inputs.data()) && inputs[0].dwID != 0) {
    const TOUCHINPUT& input = inputs[0];
    // TOUCHINPUT coordinates are in hundredths of a screen pixel. For example, x = 12345 becomes
    // pixel 123, which is then converted to client coordinates.
    POINT point = {input.x / 100, input.y / 100};
    ScreenToClient(hwnd_, &point);
    if (input.dwFlags & TOUCHEVENTF_DOWN) {
      // A touch-down is ignored while the mouse or a pointer holds capture.
      if (!click_ && !pointer_) {
        ::SetFocus(hwnd_);
        ArrangeBeforeInput();
        last_touch_ = point;
        if (Control* control = OurControlAt(point)) {
          touch_ = control;
          CaptureFor(control, true);
          Send(control, kEventTouchDown, 0, lparam, point);
        }
      }
    } else if (input.dwFlags & TOUCHEVENTF_MOVE) {
      // Repeated moves to the same pixel are dropped. A move with no touch_ only updates
      // last_touch_.
      if (!click_ && !pointer_ && (point.x != last_touch_.x || point.y != last_touch_.y)) {
        last_touch_ = point;
        if (touch_ && HandleMouseEnterLeave(point, wparam, lparam))
          Send(touch_, kEventTouchMove, 0, 0, point);
      }
    } else if (input.dwFlags & TOUCHEVENTF_UP) {
      last_touch_ = point;
      // A touch-up always releases the capture and sends the event, even if no control held it
      // (the send is skipped when touch_ is null).
      EndCapture();
      Control* control = touch_;
      touch_ = nullptr;
      Send(control, kEventTouchUp, 0, lparam, point);
    }
  }
  CloseTouchInputHandleWrapper(handle);
}

LRESULT Window::OnPointer(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  // The pointer flags sit in the high word of wparam, so the primary flag is shifted down to
  // match. Non-primary contacts are swallowed as handled.
  if (!(HIWORD(wparam) & (POINTER_MESSAGE_FLAG_PRIMARY >> 16))) {
    handled = true;
    return 0;
  }
  // The low word of wparam is the pointer id used by all the info queries.
  const UINT32 id = LOWORD(wparam);
  POINTER_INPUT_TYPE type = PT_POINTER;
  if (!GetPointerTypeWrapper(id, &type)) return 0;
  POINT point;
  float pressure = 0;
  if (type == PT_TOUCH) {
    POINTER_TOUCH_INFO info = {};
    if (!GetPointerTouchInfoWrapper(id, &info)) return 0;
    point = info.pointerInfo.ptPixelLocation;
    // Touch and pen pressure arrive in the range 0 to 1024 and are scaled to 0 to 1. For example,
    // 512 becomes 0.5.
    pressure = info.pressure * (1.0f / 1024);
  } else if (type == PT_PEN) {
    POINTER_PEN_INFO info = {};
    if (!GetPointerPenInfoWrapper(id, &info)) return 0;
    point = info.pointerInfo.ptPixelLocation;
    pressure = info.pressure * (1.0f / 1024);
  } else {
    return 0;
  }
  ScreenToClient(hwnd_, &point);
  // Only touch and pen pointers get this far. Any other type returns with handled left false.
  if (message == WM_POINTERUPDATE) {
    if (click_ || touch_) {
      handled = true;
      return 0;
    }
    last_mouse_ = point;
    if (pointer_ && HandleMouseEnterLeave(point, wparam, lparam))
      Send(pointer_, kEventPointMove, wparam, lparam, point, 0, pressure);
  } else if (message == WM_POINTERDOWN) {
    if (click_ || touch_) {
      handled = true;
      return 0;
    }
    ::SetFocus(hwnd_);
    ArrangeBeforeInput();
    last_mouse_ = point;
    Control* control = OurControlAt(point);
    if (!control) return 0;
    pointer_ = control;
    CaptureFor(control, true);
    Send(control, kEventPointDown, wparam, lparam, point, 0, pressure);
  } else {
    // Up, leave and capture-changed all end the contact the same way: capture is released and the
    // held control gets a point-up.
    last_mouse_ = point;
    EndCapture();
    Control* control = pointer_;
    pointer_ = nullptr;
    Send(control, kEventPointUp, wparam, lparam, point, 0, pressure);
    // The message counts as handled only if the released control takes pointer input.
    handled = control && control->IsReceivePointer();
    return 0;
  }
  // After an update or a down, the message is handled only if the held control wants pointer
  // input.
  handled = pointer_ && pointer_->IsReceivePointer();
  return 0;
}

}  // namespace ui
