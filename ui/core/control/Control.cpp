/*
 * Provides the base control's behaviour: size estimates from a fixed size, a background image or
 * text; position and invalidation; visibility, enabled, hot and pushed states; tooltips; event
 * dispatch; and applying attribute lists. SendEvent fills an EventArgs, and HandleMessageTemplate
 * runs the code handler lists, then the skin handler lists under an EventListBudget, then
 * HandleMessage. HandleMessage switches on the event type and bubbles what it does not consume to
 * the parent. SetClass and ApplyAttributeListTo apply `name="value"` lists through
 * ApplyAttributeList, each inside an AttributeListScope so that loops, depth and the shared
 * character budget are enforced.
 */
#include "control/Control.h"

#include <algorithm>

#include "control/AttributeListScope.h"
#include "image/ImageAttribute.h"
#include "layout/Box.h"
#include "resources/GlobalManager.h"
#include "resources/LanguageTable.h"
#include "system/DpiManager.h"
#include "text/TextUtils.h"
#include "text/Utf8.h"
#include "window/Window.h"

namespace ui {

Control::Control() : animation_(this) {
  state_colors_.SetOwner(this);
  state_images_.SetOwner(this);
}

Control::~Control() {
  // Pending GIF, fade and handler callbacks must not run on a half-destroyed control.
  gif_timer_.Cancel();
  callbacks_.Cancel();
  ReleaseWeakFlag();
  animation_.Clear();
  if (window_) window_->ReapObjects(this);
}

// A control that is not auto-sized returns its fixed size. Otherwise the cached estimate is
// returned until re_estimate_ is set again.
SIZE Control::EstimateSize(SIZE available) {
  SIZE fixed = {cx_fixed_, cy_fixed_};
  if (!IsAutoSized()) return fixed;
  if (!re_estimate_) return estimated_size_;
  SIZE image_size = {0, 0};
  if (Image* image = GetEstimateImage()) {
    const RECT& source = image->attribute.source;
    // All four edges other than -1 means a source rectangle was given. For example, {10,20,60,40}
    // fixes the control at 50 by 20.
    if (source.left != -1 && source.top != -1 && source.right != -1 && source.bottom != -1) {
      // The source rectangle fixes the size.
      SetFixedWidth(source.right - source.left, true, true);
      SetFixedHeight(source.bottom - source.top, true);
      return SIZE{cx_fixed_, cy_fixed_};
    }
    // A failed load is an entry too (of size 0), so the file is read once; but not a relative
    // name read before the window that resolves it.
    std::shared_ptr<ImageInfo> entry = image->image_cache;
    if (!entry) entry = GlobalManager::GetImageEntry(ImagePath(*image));
    if (!entry->failed || !WaitsForItsWindow(*image)) image->image_cache = entry;
    image_size.cx = ScaleByDpi(entry->width);
    image_size.cy = ScaleByDpi(entry->height);
  }
  // Cleared before the text estimate, so EstimateText can ask for another estimate through its
  // out-flag.
  re_estimate_ = false;
  bool text_re_estimate = false;
  const SIZE text = EstimateText(available, text_re_estimate);
  // Only the auto axes take the larger of image and text. For example, an image of 32x16 with text
  // of 80x12 gives 80x16, while a fixed axis keeps cx_fixed_ or cy_fixed_.
  if (cx_fixed_ == kSizeAuto) fixed.cx = std::max(image_size.cx, text.cx);
  if (cy_fixed_ == kSizeAuto) fixed.cy = std::max(image_size.cy, text.cy);
  if (text_re_estimate) re_estimate_ = true;
  estimated_size_ = fixed;
  return fixed;
}

// The base control has no text, so it reports a zero size and never asks to be estimated again.
SIZE Control::EstimateText(SIZE, bool& re_estimate) {
  re_estimate = false;
  return SIZE{0, 0};
}

// A background image given by file name takes precedence over the state images' choice.
Image* Control::GetEstimateImage() {
  if (!bk_image_.attribute.file_name.empty()) return &bk_image_;
  return state_images_.GetEstimateImage(kStateImageBk);
}

// With a shadow attached, the rectangle is shifted back by the shadow's left and top padding. For
// example, padding 10,10 turns (20,30) into (10,20), unless the caller asks for shadow-inclusive
// coordinates.
RECT Control::GetPos(bool contain_shadow) const {
  RECT pos = rect_;
  if (!contain_shadow && window_ && window_->GetShadow().IsAttached()) {
    const RECT padding = window_->GetShadow().GetPadding();
    OffsetRect(&pos, -padding.left, -padding.top);
  }
  return pos;
}

void Control::SetPos(RECT rect) {
  // An inverted rectangle collapses to zero width or height instead of being stored inverted.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  if (EqualRect(&rect, &rect_)) {
    is_arranged_ = false;
    return;
  }
  // When the old rectangle was empty, only the new one is repainted; otherwise the union of old
  // and new is repainted.
  RECT invalid = IsRectEmpty(&rect_) ? rect : rect_;
  rect_ = rect;
  if (!window_) return;
  // This guards against re-entry: a resize handler that moves the control again skips the second
  // notification.
  if (!in_resize_notify_) {
    in_resize_notify_ = true;
    auto alive = GetWeakFlag();
    window_->SendNotify(this, kEventResize);
    // The handler may have destroyed this control, so no member is touched after that.
    if (alive.expired()) return;
    in_resize_notify_ = false;
  }
  is_arranged_ = false;
  UnionRect(&invalid, &invalid, &rect_);
  InvalidateOnWindow(invalid);
}

void Control::SetState(ControlStateType state) {
  // Normal and hot set the hot overlay to its end value; other states keep the current alpha.
  if (state == kControlStateNormal) hot_alpha_ = 0;
  if (state == kControlStateHot) hot_alpha_ = 255;
  state_ = state;
  Invalidate();
}

std::wstring Control::GetToolTipText() const {
  if (tooltip_text_.empty() && !tooltip_text_id_.empty())
    return LanguageTable::GetInstance()->GetStringViaID(tooltip_text_id_);
  return tooltip_text_;
}

void Control::SetToolTipText(const std::wstring& text) {
  std::wstring stored = text;
  // Skin text writes line breaks as "<n>".
  ReplaceAll(L"<n>", L"\r\n", stored);
  tooltip_text_ = stored;
  Invalidate();
}

std::string Control::GetUTF8ToolTipText() const { return WideToUtf8Bytes(GetToolTipText()); }

void Control::SetUTF8ToolTipText(const std::string& text) {
  // Empty input clears the text directly. Other input is converted and set only when it differs
  // from the stored text.
  if (text.empty()) {
    tooltip_text_.clear();
    Invalidate();
    return;
  }
  const std::wstring wide = Utf8BytesToWide(text.data(), text.size());
  if (wide != tooltip_text_) SetToolTipText(wide);
}

void Control::SetUTF8ToolTipTextId(const std::string& id) {
  SetToolTipTextId(Utf8BytesToWide(id.data(), id.size()));
}

std::string Control::GetUTF8DataId() const { return WideToUtf8Bytes(data_id_); }

void Control::SetUTF8DataId(const std::string& id) { data_id_ = Utf8BytesToWide(id.data(), id.size()); }

void Control::SetToolTipTextId(const std::wstring& id) {
  // An unchanged id causes no repaint.
  if (id == tooltip_text_id_) return;
  tooltip_text_id_ = id;
  Invalidate();
}

void Control::SetToolTipWidth(int width) { tooltip_width_ = ScaleByDpi(width); }

void Control::SetFadeVisible(bool visible) {
  if (visible)
    animation_.Appear();
  else
    animation_.Disappear();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // Ancestors are rearranged only when the effective visibility reported by IsVisible changes, not
  // just the flag.
  const bool was_visible = IsVisible();
  focused_ = false;
  visible_ = visible;
  if (!visible && window_ && window_->GetFocusControl() == this) window_->SetFocusControl(nullptr);
  if (IsVisible() != was_visible) ArrangeAncestor();
  // A multi-frame background stops playing and cancels its timer while the control is hidden.
  if (!IsVisible() && bk_image_.image_cache && bk_image_.image_cache->frames.size() > 1) {
    bk_image_.playing = false;
    gif_timer_.Cancel();
    Invalidate();
  }
}

// Unlike SetVisible, this neither returns early on an unchanged value nor rearranges ancestors.
void Control::SetInternVisible(bool visible) {
  intern_visible_ = visible;
  if (!visible && window_ && window_->GetFocusControl() == this) window_->SetFocusControl(nullptr);
  if (!IsVisible() && bk_image_.image_cache && bk_image_.image_cache->frames.size() > 1) {
    bk_image_.playing = false;
    gif_timer_.Cancel();
    Invalidate();
  }
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Re-enabling always returns the control to normal with the hot overlay off, whatever state it
  // had before.
  if (enabled) {
    state_ = kControlStateNormal;
    hot_alpha_ = 0;
  } else {
    state_ = kControlStateDisabled;
  }
  Invalidate();
}

void Control::SetFocus() {
  if (no_focus_ || !window_) return;
  window_->SetFocusControl(this);
}

Control* Control::FindControl(const FindControlCallback& callback, void* data, unsigned flags,
                              POINT) {
  // Each flag filters independently. A hit test reads `data` as a POINT pointer, and a null
  // pointer or a disabled mouse finds nothing.
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  if (flags & kFindHitTest) {
    const POINT* point = static_cast<const POINT*>(data);
    if (!mouse_enabled_ || !point || !PtInRect(&rect_, *point)) return nullptr;
  }
  return callback(this, data);
}

void Control::SetMargin(RECT margin, bool dpi_scale) {
  // The margin is scaled before the comparison, so equality is checked in device units.
  if (dpi_scale) DpiManager::GetInstance()->ScaleRect(margin);
  if (EqualRect(&margin, &margin_)) return;
  margin_ = margin;
  ArrangeAncestor();
}

bool Control::IsPointIn(POINT point) const {
  // The point is shifted by the scroll offset before it is tested against the stored rectangle.
  const SIZE offset = GetScrollOffset();
  point.x += offset.cx;
  point.y += offset.cy;
  return PtInRect(&rect_, point) != FALSE;
}

bool Control::HasHotState() {
  return state_colors_.HasHotColor() || state_images_.HasHotImage();
}

bool Control::HasHotFade() const {
  return animation_.GetAnimationPlayer(kAnimationHot) != nullptr;
}

void Control::SetAlpha(int alpha) {
  alpha_ = alpha;
  Invalidate();
}

void Control::SetHotAlpha(int alpha) {
  hot_alpha_ = alpha;
  Invalidate();
}

void Control::SetRenderOffset(POINT offset) {
  render_offset_ = offset;
  Invalidate();
}

void Control::SetBkColor(const std::wstring& color) {
  size_t skip = 0;
  while (skip < color.size() && color[skip] >= 1 && color[skip] <= 32) ++skip;
  const std::wstring value = color.substr(skip);
  if (value == bk_color_) return;
  bk_color_ = value;
  Invalidate();
}

void Control::SetStateColor(ControlStateType state, const std::wstring& color) {
  if (state_colors_[state] == color) return;
  // Any hot colour switches the hot fade on.
  if (state == kControlStateHot) animation_.SetFadeHot(true);
  state_colors_[state] = color;
  Invalidate();
}

void Control::ArrangeOrInvalidate() {
  // An auto-sized control's estimate depends on its content, so its ancestors must rearrange; a
  // fixed-size control only needs a repaint.
  if (IsAutoSized())
    ArrangeAncestor();
  else
    Invalidate();
}

void Control::SetStateImage(StateImageType type, ControlStateType state, const std::wstring& image) {
  if (state == kControlStateHot && (type == kStateImageBk || type == kStateImageFore))
    animation_.SetFadeHot(true);
  state_images_.SetImage(type, state, image);
  // Foreground images take no part in GetEstimateImage, so layout is unaffected.
  if (type == kStateImageFore)
    Invalidate();
  else
    ArrangeOrInvalidate();
}

void Control::SetBkImage(const std::wstring& image) {
  // Any running animation of the old image is stopped before the image is replaced.
  if (bk_image_.image_cache && bk_image_.image_cache->frames.size() > 1) {
    bk_image_.playing = false;
    gif_timer_.Cancel();
    Invalidate();
  }
  bk_image_.ClearCache();
  // The attributes are reset so that nothing from the previous image string carries over.
  bk_image_.attribute.Init();
  bk_image_.SetImageString(image);
  PrefetchImage(bk_image_);
  // A play count of zero disables playback.
  gif_play_enabled_ = bk_image_.attribute.play_count != 0;
  ArrangeOrInvalidate();
}

void Control::SetBorderColor(const std::wstring& color) {
  if (color == border_color_) return;
  border_color_ = color;
  Invalidate();
}

void Control::SetBorderSize(int size) {
  size = ScaleByDpi(size);
  border_size_ = size;
  // A single width replaces any per-side widths. The RECT overload sets the sides and keeps
  // border_size_.
  border_sides_ = RECT{0, 0, 0, 0};
  Invalidate();
}

void Control::SetBorderSize(RECT sides) {
  DpiManager::GetInstance()->ScaleRect(sides);
  border_sides_ = sides;
  Invalidate();
}

void Control::SendEvent(int type, WPARAM wparam, LPARAM lparam, wchar_t key, POINT mouse,
                        float pressure) {
  EventArgs args;
  args.Type = type;
  args.pSender = this;
  args.dwTimestamp = GetTickCount();
  args.chKey = key;
  args.wParam = wparam;
  args.lParam = lparam;
  args.pressure = pressure;
  args.ptMouse = mouse;
  // A mouse position of (0,0) is treated as unset and replaced by the window's last mouse
  // position; this includes a real event at that point.
  if (mouse.x == 0 && mouse.y == 0 && window_) args.ptMouse = window_->GetLastMousePos();
  HandleMessageTemplate(args);
}

void Control::HandleMessageTemplate(EventArgs& args) {
  // Events below kEventNone, and events bubbled from another sender, skip this control's handler
  // lists.
  if (args.Type < kEventNone || args.pSender != this) {
    HandleMessage(args);
    return;
  }
  std::weak_ptr<base::WeakFlag> flag = GetWeakFlag();
  const std::function<bool()> alive = [flag] { return !flag.expired(); };
  const EventListBudget budget(args);
  bool result = true;
  // The code handlers run first. A false return ends dispatch at once, and a false result stops
  // the skin handlers and HandleMessage.
  if (!RunHandlerLists(event_map_, &args, result, alive)) return;
  if (!result) return;
  if (!RunSkinHandlerLists(xml_event_map_, &args, result, alive, budget)) return;
  if (result) HandleMessage(args);
}

void Control::Bubble(EventArgs& args) {
  // pSender is still the child, so the parent's HandleMessageTemplate takes its first branch and
  // the parent's handler lists do not run.
  if (parent_) static_cast<Control*>(parent_)->HandleMessageTemplate(args);
}

bool Control::IsHoverInside() const {
  if (!window_) return false;
  // This walks from the hovered control up through its parents.
  for (const Control* hover = window_->GetHoverControl(); hover;
       hover = static_cast<const Control*>(hover->GetParent())) {
    if (hover == this) return true;
  }
  return false;
}

void Control::HandleMessage(EventArgs& args) {
  const int type = args.Type;
  if (PassesMouseEventOn(type)) {
    Bubble(args);
    return;
  }
  switch (type) {
    case kEventSetCursor: {
      LPCWSTR id = nullptr;
      if (cursor_type_ == kCursorArrow) id = IDC_ARROW;
      // A disabled control shows the arrow instead of the hand.
      if (cursor_type_ == kCursorHand) id = enabled_ ? IDC_HAND : IDC_ARROW;
      if (cursor_type_ == kCursorHandIbeam) id = IDC_IBEAM;
      // Other cursor types fall through and bubble to the parent.
      if (!id) break;
      ::SetCursor(LoadCursorW(nullptr, id));
      return;
    }
    case kEventInternalSetFocus:
      SetHotAlpha(255);
      SetState(kControlStateHot);
      focused_ = true;
      Invalidate();
      return;
    case kEventInternalKillFocus:
      SetHotAlpha(0);
      SetState(kControlStateNormal);
      focused_ = false;
      Invalidate();
      return;
    case kEventInternalMenu:
      if (enabled_ && menu_used_ && window_) {
        window_->SendNotify(this, kEventMouseMenu, args.wParam, args.lParam);
        return;
      }
      break;
    case kEventMouseEnter:
      if (args.pSender == this) {
        MouseEnter(args);
      } else {
        // An enter bubbled from a child counts only while the hover control is still inside this
        // control.
        if (!IsHoverInside()) return;
        MouseEnter(args);
      }
      break;
    case kEventMouseLeave:
      // A leave bubbled from one child is ignored while the hover stays inside, so moving between
      // children keeps this control hot.
      if (args.pSender != this && window_ && window_->GetHoverControl() && IsHoverInside()) return;
      MouseLeave(args);
      break;
    case kEventInternalDoubleClick:
    case kEventMouseButtonDown:
      ButtonDown(args);
      return;
    case kEventMouseButtonUp:
      ButtonUp(args);
      return;
    case kEventPointDown:
      // Pointer events are handled only when receive_pointer_ is set; otherwise they bubble.
      if (!receive_pointer_) break;
      ButtonDown(args);
      return;
    case kEventPointUp:
      if (!receive_pointer_) break;
      ButtonUp(args);
      return;
    default:
      break;
  }
  Bubble(args);
}

bool Control::MouseEnter(EventArgs&) {
  // The state changes whenever the control was normal, but the fade and repaint happen only when
  // hot colours or images exist.
  if (!enabled_ || state_ != kControlStateNormal) return false;
  state_ = kControlStateHot;
  if (HasHotState()) {
    animation_.MouseEnter();
    Invalidate();
  }
  return true;
}

bool Control::MouseLeave(EventArgs&) {
  if (!enabled_ || state_ != kControlStateHot) return false;
  state_ = kControlStateNormal;
  if (HasHotState()) {
    animation_.MouseLeave();
    Invalidate();
  }
  return true;
}

bool Control::ButtonDown(EventArgs&) {
  if (!enabled_) return false;
  state_ = kControlStatePushed;
  SetMouseFocused(true);
  Invalidate();
  return true;
}

bool Control::ButtonUp(EventArgs& args) {
  if (!mouse_focused_) return false;
  SetMouseFocused(false);
  if (AnimationPlayer* hot = animation_.GetAnimationPlayer(kAnimationHot)) hot->Stop();
  Invalidate();
  // A release outside the rectangle cancels the press: the control returns to normal and Activate
  // is not called.
  if (!IsPointIn(args.ptMouse)) {
    state_ = kControlStateNormal;
    hot_alpha_ = 0;
    return false;
  }
  // After a pointer release the control returns to normal; after a mouse release it stays hot
  // under the cursor.
  if (args.Type == kEventPointUp) {
    state_ = kControlStateNormal;
    hot_alpha_ = 0;
  } else {
    state_ = kControlStateHot;
    hot_alpha_ = 255;
  }
  Activate();
  return true;
}

void Control::SetClass(const std::wstring& names) {
  // One batch makes every class named here share one outermost application and its budget.
  const AttributeListBatch batch;
  for (const std::wstring& name : SplitString(names, L" ")) {
    const std::wstring* list = &GlobalManager::GetClassAttributes(name);
    // A global class takes precedence over the window's class of the same name. Names found in
    // neither are skipped.
    if (list->empty() && window_) list = &window_->GetClassAttributes(name);
    if (list->empty()) continue;
    AttributeListScope scope(this, L"class \"" + name + L"\"", list->size());
    // A copy, made only within the budget: what the list sets may register classes.
    if (scope.Entered()) ApplyAttributeList(std::wstring(*list));
  }
}

void Control::ApplyAttributeList(const std::wstring& list) {
  // Parses name="value" pairs separated by exactly one space and stops at the first malformed
  // piece; a value cannot contain a quote. For example, `a="1" b="2"` calls SetAttribute("a","1")
  // and then SetAttribute("b","2").
  size_t i = 0;
  while (i < list.size()) {
    const size_t equals = list.find(L'=', i);
    if (equals == std::wstring::npos || equals + 1 >= list.size() || list[equals + 1] != L'"') return;
    const size_t close = list.find(L'"', equals + 2);
    if (close == std::wstring::npos) return;
    SetAttribute(list.substr(i, equals - i), list.substr(equals + 2, close - equals - 2));
    i = close + 1;
    if (i >= list.size()) return;
    if (list[i] != L' ') return;
    ++i;
  }
}

bool Control::ApplyAttributeListTo(const std::wstring& receiver, const std::wstring& list) {
  Control* target = nullptr;
  // Every lookup, found or not, is charged to the event's budget, and a relative receiver each
  // control its search visits.
  const std::wstring what = L"receiver \"" + receiver + L"\"";
  // A spent budget still returns true, as do a receiver that is not found and a list that is
  // refused.
  if (!ChargeSharedListBudget(SharedListBudget::kLookupUnits, what)) return true;
  // "./name" or ".\name" is looked up through FindControl from this control, comparing names
  // without regard to case. Any other name is looked up in the window.
  if (receiver.compare(0, 2, L".\\") == 0 || receiver.compare(0, 2, L"./") == 0) {
    const std::wstring name = receiver.substr(2);
    size_t visited = 0;
    target = FindControl(
        [&name, &visited](Control* control, void*) -> Control* {
          ++visited;
          const std::wstring own = control->GetName();
          return !own.empty() && _wcsicmp(own.c_str(), name.c_str()) == 0 ? control : nullptr;
        },
        nullptr, 0);
    // Each control visited costs 32 units, so 100 visits charge 3,200.
    if (!ChargeSharedListBudget(visited * SharedListBudget::kVisitUnits, what)) return true;
  } else if (window_) {
    target = window_->FindControlByName(receiver);
  }
  if (!target) return true;
  // The scope is keyed on the receiver, so a list that leads back to the same receiver is refused
  // as a loop.
  AttributeListScope scope(target, L"attributes \"" + list + L"\"", list.size());
  if (scope.Entered()) target->ApplyAttributeList(list);
  return true;
}

}  // namespace ui
