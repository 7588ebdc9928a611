/*
 * Keeps a bounded set of item controls over a virtual content as tall as all elements, and
 * re-binds them to provider elements as the view scrolls or resizes. VirtualLayout hands
 * arrangement to the list while it holds fewer controls than elements. Scrolling, resizing and
 * refreshing lead to ReArrangeChild, which asks NeedReArrange and then PlaceControls. Every bind
 * goes through Bind under a Pass, and binding_ makes a Refresh called from a callback wait for
 * RunAskedRefresh. When the content's excess over the view is longer than kMaxScrollRange, the
 * bar's position is scaled onto it.
 */
#include "widgets/list/VirtualListBox.h"

#include <algorithm>
#include <climits>

#include "widgets/ScrollBar.h"

namespace ui {

SIZE VirtualLayout::ArrangeChild(const ChildList& children, RECT rect) {
  auto* list = dynamic_cast<VirtualListBox*>(owner_);
  // With no virtual owner, or with a control for every element, the plain vertical layout applies.
  if (!list || !list->HasFewerControlsThanElements()) return VLayout::ArrangeChild(children, rect);
  list->ReArrangeChild(false);
  // The height is capped through GetScrollHeight, so the bar's range stays within kMaxScrollRange.
  return SIZE{rect.right - rect.left, list->GetScrollHeight(rect.bottom - rect.top)};
}

VirtualListBox::VirtualListBox() : ListBox(new VirtualLayout()) {}

int64_t VirtualListBox::GetContentHeight() const {
  if (element_height_ <= 0) return 0;
  return std::max<int64_t>(0, static_cast<int64_t>(GetElementCount()) * element_height_);
}

int VirtualListBox::GetScrollHeight(int view) const {
  const int64_t content = GetContentHeight();
  // Example: a 600-pixel view over 3,000,000,000 pixels asks for 600 + 2^23, a range of exactly
  // 2^23.
  if (content <= view) return static_cast<int>(content);
  return view + static_cast<int>(std::min(content - view, kMaxScrollRange));
}

int64_t VirtualListBox::GetContentExcess() const {
  const RECT view = GetPaddingPos();
  return GetContentHeight() - (view.bottom - view.top);
}

bool VirtualListBox::IsScrollMapped() const { return GetContentExcess() > kMaxScrollRange; }

int64_t VirtualListBox::GetContentOffset() const {
  if (!vertical_bar_) return 0;
  const int64_t position = vertical_bar_->GetScrollPos();
  // Unmapped, the bar's position is the content offset itself.
  if (!IsScrollMapped()) return position;
  // From the range the layout gives the bar, not the bar's own: after a change of the element
  // count the bar keeps its old range until the next arrangement.
  const int64_t excess = GetContentExcess();
  // Example: at position == range the sum gives the whole excess, so the last element's bottom
  // meets the view's bottom.
  const int64_t range = kMaxScrollRange;
  // excess * position / range without overflow: both factors of the rest are below 2^23.
  return excess / range * position + excess % range * position / range;
}

void VirtualListBox::InitElement(int count) {
  // Later refreshes add controls only up to this cap.
  max_items_ = count;
  const Pass pass = StartPass();
  const int bound = std::min(count, pass.elements);
  for (int i = 0; i < bound; ++i) {
    Control* control = provider_->MakeItemControl();
    Add(control);
    // The control is added before its bind, so a pass that ends here leaves it in the list.
    if (!Bind(pass, control, i)) break;
  }
  RunAskedRefresh();
}

void VirtualListBox::Refresh() {
  // A callback runs in the middle of a pass, so the refresh is only recorded for RunAskedRefresh.
  if (binding_) {
    refresh_asked_ = true;
    return;
  }
  RefreshControls();
  RunAskedRefresh();
}

void VirtualListBox::RunAskedRefresh() {
  // Asks made during this run are dropped, so a callback that always asks ends.
  if (!refresh_asked_ || running_asked_refresh_) return;
  refresh_asked_ = false;
  // Nested ReArrangeChild calls reach this function and return at once while the flag is set.
  running_asked_refresh_ = true;
  RefreshControls();
  running_asked_refresh_ = false;
  refresh_asked_ = false;
}

void VirtualListBox::RefreshControls() {
  const int elements = GetElementCount();
  const int controls = GetCount();
  if (elements < controls) {
    // Surplus controls go from the front: 20 controls and 5 elements remove item 0 fifteen times.
    for (int i = 0; i < controls - elements; ++i) RemoveItemAt(0);
  } else if (controls < elements) {
    // Example: 20 controls, a cap of 20 and 50 elements add none.
    const int wanted = std::min(max_items_, elements) - controls;
    for (int i = 0; i < wanted; ++i) Add(provider_->MakeItemControl());
  }
  if (GetCount() >= elements) {
    // Controls the list may have placed itself are put back in sequence by the layout before
    // control i binds element i.
    if (controls == max_items_) layout_->ArrangeChild(items_, GetPaddingPos());
    const Pass pass = StartPass();
    for (int i = 0; i < GetCount(); ++i)
      if (!Bind(pass, GetItemAt(i), i)) break;
  } else if (elements > 0) {
    // Still fewer controls than elements: the list places them itself, forced, and then lays
    // itself out.
    ReArrangeChild(true);
    Arrange();
  }
}

void VirtualListBox::RemoveAll() {
  ListBox::RemoveAll();
  if (vertical_bar_ && vertical_bar_->GetScrollPos() != 0) {
    vertical_bar_->SetScrollPos(0);
    vertical_bar_->SetPos(vertical_bar_->GetPos());
  }
  // With arranged_once_ cleared, the next NeedReArrange places the controls unconditionally.
  previous_scroll_ = 0;
  arranged_once_ = false;
}

void VirtualListBox::SetScrollPos(SIZE pos) {
  // The position before the move lets NeedReArrange tell whether the view went up or down.
  previous_scroll_ = vertical_bar_ ? static_cast<int>(vertical_bar_->GetScrollPos()) : 0;
  ListBox::SetScrollPos(pos);
  if (HasFewerControlsThanElements()) ReArrangeChild(false);
}

void VirtualListBox::SetPos(RECT rect) {
  const RECT old = rect_;
  ListBox::SetPos(rect);
  if (!EqualRect(&old, &rect) && HasFewerControlsThanElements()) ReArrangeChild(true);
}

void VirtualListBox::HandleMessage(EventArgs& args) {
  if (args.Type == kEventKeyDown) {
    switch (args.chKey) {
      case VK_END: SetScrollPosY(GetScrollRange().cy); return;
      case VK_HOME: SetScrollPosY(0); return;
      // The arrow keys are consumed here and go to hooks that do nothing in this class.
      case VK_UP: case VK_DOWN: OnArrowKeyDown(args.chKey); return;
      default: break;
    }
  } else if (args.Type == kEventKeyUp && (args.chKey == VK_UP || args.chKey == VK_DOWN)) {
    OnArrowKeyUp(args.chKey);
    return;
  }
  ListBox::HandleMessage(args);
}

bool VirtualListBox::NeedReArrange(Direction& direction) {
  direction = Direction::kUp;
  // The first arrangement always places the controls.
  if (!arranged_once_) {
    arranged_once_ = true;
    return true;
  }
  const int count = GetCount();
  if (count == 0 || count >= GetElementCount() || GetWidth() <= 0) return false;
  const int value = vertical_bar_ ? static_cast<int>(vertical_bar_->GetScrollPos()) : 0;
  // A mapped scroll moves the content by more than the bar moves: the controls follow always.
  if (value < previous_scroll_)
    return IsScrollMapped() || value < GetItemAt(0)->GetPos().top - rect_.top;
  direction = Direction::kDown;
  if (IsScrollMapped()) return true;
  // Unmapped and going down, they move once the last control's bottom no longer reaches the view's
  // bottom.
  return GetItemAt(count - 1)->GetPos().bottom - rect_.bottom - value < 0;
}

bool VirtualListBox::IsCurrent(const Pass& pass) const {
  return provider_ == pass.provider && GetElementCount() == pass.elements;
}

bool VirtualListBox::Bind(const Pass& pass, Control* item, int element) {
  // It checks both before and after the callback, because the callback may change the provider or
  // the count.
  if (!IsCurrent(pass)) return false;
  binding_ = true;
  provider_->BindItemControl(item, element);
  binding_ = false;
  return IsCurrent(pass);
}

bool VirtualListBox::PlaceAndBind(const Pass& pass, int control, int64_t top, int element) {
  Control* item = GetItemAt(control);
  if (!item) return true;  // removed by an earlier bind callback
  // With the top clamped to half the int range, adding an element height below that cannot
  // overflow LONG.
  const int64_t clamped = std::clamp<int64_t>(top, INT_MIN / 2, INT_MAX / 2);
  item->SetPos(RECT{rect_.left, static_cast<LONG>(clamped), rect_.right,
                    static_cast<LONG>(clamped + element_height_)});
  return Bind(pass, item, element);
}

void VirtualListBox::ReArrangeChild(bool force) {
  // While binding, a callback that scrolls cannot start a nested pass.
  if (element_height_ <= 0 || !provider_ || binding_) return;
  Direction direction = Direction::kUp;
  if (!force && !NeedReArrange(direction)) return;
  PlaceControls(direction);
  RunAskedRefresh();
}

void VirtualListBox::PlaceControls(Direction direction) {
  const Pass pass = StartPass();
  const int elements = pass.elements;
  const int count = GetCount();
  const int64_t scroll = vertical_bar_ ? vertical_bar_->GetScrollPos() : 0;
  const int64_t value = GetContentOffset();
  // Example: unmapped scroll 3015 at height 30 gives first 100 and origin rect_.top + 3000, which
  // is element 100's top.
  const int first = static_cast<int>(value / element_height_);
  // The controls are placed in scroll coordinates, where the view's top is at `scroll`.
  const int64_t origin = rect_.top + scroll - (value - static_cast<int64_t>(first) * element_height_);
  // Going up, some controls wait above the view. Near either end the run of elements is
  // moved inside the list, so that every control shows an element at its own place.
  const int above = direction == Direction::kUp
                        ? std::max(0, count - GetHeight() / element_height_ - 1)
                        : 0;
  // Example: 1000 elements, 40 controls, first 980 clamp start to 960, so the run ends at element
  // 999.
  const int start = std::clamp(first - above, 0, std::max(0, elements - count));
  auto place = [&](int k) {
    const int element = start + k;
    // Controls past the last element are left as they are and do not end the pass.
    return element >= elements ||
           PlaceAndBind(pass, k, origin + static_cast<int64_t>(element - first) * element_height_,
                        element);
  };
  // Upward from the view's top first, then downward.
  const int top = std::clamp(first - start, 0, count);
  for (int k = top - 1; k >= 0; --k)
    if (!place(k)) return;
  for (int k = top; k < count; ++k)
    if (!place(k)) return;
}

}  // namespace ui
