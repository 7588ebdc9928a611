/*
 * A container control that owns a list of child controls and a layout object. It passes window,
 * visibility, enabled state, GIF playback and image-cache clearing on to every child, and lets the
 * layout size it (EstimateSize) and place the children inside its padding (SetPos). FindControl
 * searches the box and its children under hit-test and order flags. HandleMessageTemplate runs
 * code and skin handler lists before HandleMessage, and stops if a handler destroys the box.
 * Children enter through AddAt and leave through Remove or RemoveAll, which delete them (at once
 * or by the window's delayed cleanup) when auto_destroy_ is set and otherwise only detach them.
 */
#include "layout/Box.h"

#include <algorithm>

#include "render/RenderInterfaces.h"
#include "window/Window.h"

namespace ui {

Box::Box(Layout* layout) : layout_(layout) { layout_->SetOwner(this); }

Box::~Box() {
  // Turned off first, so Destroy deletes auto-destroyed children at once instead of queuing them
  // on the window while the box itself goes away.
  delayed_destroy_ = false;
  RemoveAll();
}

void Box::SetWindow(Window* window, Box* parent, bool init) {
  for (Control* child : items_) child->SetWindow(window, this, init);
  Control::SetWindow(window, parent, init);
}

SIZE Box::EstimateSize(SIZE available) {
  SIZE fixed = {cx_fixed_, cy_fixed_};
  // A box that is not auto-sized reports its fixed size; an auto-sized one reuses its last
  // estimate while re_estimate_ is false.
  if (!IsAutoSized()) return fixed;
  if (!re_estimate_) return estimated_size_;
  const RECT padding = layout_->GetPadding();
  // The layout sizes children inside the padding: 300 available with left and right padding of 10
  // leaves 280.
  available.cx -= padding.left + padding.right;
  available.cy -= padding.top + padding.bottom;
  const SIZE needed = layout_->AjustSizeByChild(items_, available);
  re_estimate_ = false;
  // Only an auto dimension takes the layout's answer; a fixed width or height stays as set.
  if (cx_fixed_ == kSizeAuto) fixed.cx = needed.cx;
  if (cy_fixed_ == kSizeAuto) fixed.cy = needed.cy;
  // The flag was cleared above and is set again when a visible child with an auto dimension still
  // wants re-estimating, so the next call recomputes instead of using the cache.
  for (Control* child : items_) {
    const bool auto_sized =
        child->GetFixedWidth() == kSizeAuto || child->GetFixedHeight() == kSizeAuto;
    if (child->IsVisible() && auto_sized && child->IsReEstimateSize()) re_estimate_ = true;
  }
  estimated_size_ = fixed;
  return fixed;
}

void Box::SetPos(RECT rect) {
  Control::SetPos(rect);
  // With no children the layout is not asked to arrange anything.
  if (items_.empty()) return;
  layout_->ArrangeChild(items_, GetPaddingPos());
}

// Example: rect {0,0,100,50} with padding 5 on every side gives {5,5,95,45}.
RECT Box::GetPaddingPos() const {
  const RECT padding = layout_->GetPadding();
  return RECT{rect_.left + padding.left, rect_.top + padding.top, rect_.right - padding.right,
              rect_.bottom - padding.bottom};
}

void Box::SetInternVisible(bool visible) {
  Control::SetInternVisible(visible);
  // Children get the box's resulting visibility rather than the argument, so they follow what the
  // box ends up as.
  for (Control* child : items_) child->SetInternVisible(IsVisible());
}

void Box::SetVisible(bool visible) {
  Control::SetVisible(visible);
  for (Control* child : items_) child->SetInternVisible(IsVisible());
}

void Box::SetEnabled(bool enabled) {
  // An unchanged value does no work: no invalidation and no walk over the children.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  state_ = enabled ? kControlStateNormal : kControlStateDisabled;
  Invalidate();
  for (Control* child : items_) child->SetEnabled(enabled);
  Invalidate();
}

Control* Box::FindControl(const FindControlCallback& callback, void* data, unsigned flags,
                          POINT scroll_offset) {
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  POINT point = {0, 0};
  // With kFindHitTest, data points to a POINT. A point outside the box, or a box whose
  // mouse_child_ is off, is matched against the box alone.
  if (flags & kFindHitTest) {
    point = *static_cast<POINT*>(data);
    if (!PtInRect(&rect_, point)) return nullptr;
    if (!mouse_child_) return Control::FindControl(callback, data, flags);
  }
  if (flags & kFindMeFirst) {
    if (Control* found = Control::FindControl(callback, data, flags)) return found;
  }
  const RECT content = GetPaddingPos();
  // Children are hit-tested with the point moved by the scroll offset, while the content check
  // below uses the unmoved point.
  POINT child_point = {point.x + scroll_offset.x, point.y + scroll_offset.y};
  void* child_data = (flags & kFindHitTest) ? &child_point : data;
  // A copy, so a callback that adds or removes children does not break the walk.
  const ChildList children = items_;
  auto ask = [&](Control* child) -> Control* {
    Control* found = child->FindControl(callback, child_data, flags);
    if (!found) return nullptr;
    // On a hit test, a match that is not a float control counts only if the point lies within the
    // padded content.
    if (!(flags & kFindHitTest) || found->IsFloat() || PtInRect(&content, point)) return found;
    return nullptr;
  };
  // kFindTopFirst walks from the last child, which PaintChild paints last.
  if (flags & kFindTopFirst) {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (Control* found = ask(*it)) return found;
  } else {
    for (Control* child : children)
      if (Control* found = ask(child)) return found;
  }
  // Without kFindMeFirst the box itself is tried only after every child has missed.
  if (!(flags & kFindMeFirst)) return Control::FindControl(callback, data, flags);
  return nullptr;
}

void Box::HandleMessageTemplate(EventArgs& args) {
  // Types below kEventNone skip every handler list.
  if (args.Type < kEventNone) {
    HandleMessage(args);
    return;
  }
  // The weak flag lets the handler runners tell whether a handler destroyed the box; a false
  // return means stop without touching this.
  std::weak_ptr<base::WeakFlag> flag = GetWeakFlag();
  const std::function<bool()> alive = [flag] { return !flag.expired(); };
  const EventListBudget budget(args);
  bool result = true;
  // The box's own lists run only for events this box sent. A false result from them skips the skin
  // lists and HandleMessage.
  if (args.pSender == this) {
    if (!RunHandlerLists(event_map_, &args, result, alive)) return;
    if (result && !RunSkinHandlerLists(xml_event_map_, &args, result, alive, budget)) return;
  }
  // Code-attached bubbled handlers see every event, own or bubbled, whatever came before.
  if (!RunHandlerLists(bubbled_event_map_, &args, result, alive)) return;
  if (result && !RunSkinHandlerLists(xml_bubbled_event_map_, &args, result, alive, budget))
    return;
  if (result) HandleMessage(args);
}

void Box::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // The layout gets each attribute first; only those it rejects reach the box and Control.
  if (layout_->SetAttribute(name, value)) return;
  if (name == L"mousechild")
    SetMouseChildEnabled(value == L"true");
  else
    Control::SetAttribute(name, value);
}

void Box::PaintChild(IRenderContext* context, const RECT& dirty) {
  RECT unused;
  // There is nothing to paint when the dirty rect misses the box.
  if (!IntersectRect(&unused, &dirty, &rect_)) return;
  for (Control* child : ChildList(items_))
    if (child->IsVisible()) child->AlphaPaint(context, dirty);
}

void Box::GifPlay() {
  Control::GifPlay();
  for (Control* child : items_) child->GifPlay();
}

void Box::StopGifPlay() {
  Control::StopGifPlay();
  for (Control* child : items_) child->StopGifPlay();
}

void Box::ClearImageCache() {
  Control::ClearImageCache();
  for (Control* child : items_) child->ClearImageCache();
}

Control* Box::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[index];
}

int Box::GetItemIndex(Control* control) const {
  auto found = std::find(items_.begin(), items_.end(), control);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// index is the position after removal: moving A of [A,B,C] to 2 gives [B,C], then [B,C,A]. index
// must be below the count.
bool Box::SetItemIndex(Control* control, int index) {
  const int current = GetItemIndex(control);
  if (index >= GetCount() || index < 0 || current < 0) return false;
  Arrange();
  items_.erase(items_.begin() + current);
  items_.insert(items_.begin() + index, control);
  return true;
}

bool Box::Add(Control* control) { return AddAt(control, GetCount()); }

bool Box::AddAt(Control* control, int index) {
  // index may equal the count, which appends. The child is attached to the window, or only given
  // this parent when there is none, before it is listed.
  if (!control || index < 0 || index > GetCount()) return false;
  if (window_) window_->InitControls(control, this);
  else control->SetParent(this);
  // A hidden box hides the new child internally; a visible one re-arranges.
  if (IsVisible())
    Arrange();
  else
    control->SetInternVisible(false);
  items_.insert(items_.begin() + index, control);
  return true;
}

void Box::Destroy(Control* child) {
  if (delayed_destroy_ && window_)
    window_->AddDelayedCleanup(child);
  else
    delete child;
}

bool Box::Remove(Control* control) {
  const int index = GetItemIndex(control);
  if (!control || index < 0) return false;
  Arrange();
  // Out of the list first: the child's destruction must not find itself still listed.
  items_.erase(items_.begin() + index);
  if (auto_destroy_) Destroy(control);
  else control->SetParent(nullptr);
  return true;
}

bool Box::RemoveAt(int index) {
  Control* control = GetItemAt(index);
  return control && Remove(control);
}

void Box::RemoveAll() {
  ChildList children;
  // The list is swapped out first, so it is already empty while the children are destroyed or
  // detached.
  children.swap(items_);
  if (auto_destroy_) {
    for (Control* child : children) Destroy(child);
  } else {
    for (Control* child : children) child->SetParent(nullptr);
  }
  Arrange();
}

void Box::ReSetLayout(Layout* layout) {
  // The old layout is released and the new one gets this box as owner; nothing is re-arranged
  // here.
  layout_.reset(layout);
  layout_->SetOwner(this);
}

}  // namespace ui
