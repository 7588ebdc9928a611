/*
 * Keeps the combo's items in a ListBox that the combo owns, paints the current item's text on the
 * combo's own face, and on Activate lends that list to a CComboWnd pop-up placed by PopupRect. The
 * pop-up puts the list in its own root on WM_CREATE. A choice in the list reaches OnListSelect,
 * which posts WM_KILLFOCUS to the pop-up; the pop-up's kill-focus branch then copies the list
 * selection into the combo, takes the list back and posts WM_CLOSE. popup_ is the state both
 * classes share: Activate sets it, and OnFinalMessage or the destructor clears it.
 */
#include "widgets/combo/Combo.h"

#include <algorithm>

#include "image/ImageAttribute.h"
#include "render/RenderInterfaces.h"
#include "resources/GlobalManager.h"
#include "widgets/list/ListContainerElement.h"

namespace ui {
namespace {

// The combo's own window and the rectangle of the work area it is on.
RECT WorkAreaOf(HWND hwnd) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  // A window that lies on no monitor is measured against the primary monitor's work area.
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// Unlit, without waiting for a pointer that has gone elsewhere.
void ClearHot(Control* control) {
  control->SetHotAlpha(0);
  control->SetState(kControlStateNormal);
  control->Invalidate();
}

}  // namespace

// The list lives exactly as long as the combo; a pop-up only borrows it.
Combo::Combo() : list_(new ListBox(new VLayout())) {
  list_->GetLayout()->SetPadding(RECT{1, 1, 1, 1});
  list_->SetBorderSize(RECT{1, 1, 1, 1});
  // The combo deletes removed items itself: their user data must not outlive the list.
  list_->SetAutoDestroy(false);
  list_->EnableScrollBar(true, false);
  // When the current item is removed, the list moves its selection to the next item, and Remove
  // then reads that into current_index_.
  list_->SelectNextWhenActiveRemoved(true);
  list_->ApplyAttributeList(drop_box_attributes_);
  // Selection changes inside the list reach the combo only through OnListSelect.
  list_->AttachEvent(kEventSelect, MakeWeakCallback([this](EventArgs* args) {
                       return OnListSelect(args);
                     }));
}

Combo::~Combo() {
  // An open pop-up holds the list and a pointer to this combo: close it first.
  if (popup_) {
    // The list is taken back before the window is destroyed. popup_ is cleared first, so
    // OnFinalMessage no longer finds itself as the combo's pop-up and leaves the combo alone.
    CComboWnd* popup = popup_;
    popup->DetachList();
    HWND hwnd = popup->GetHWND();
    popup_ = nullptr;
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // After DetachList the list has no window, so each item is deleted at once rather than through a
  // window's delayed cleanup.
  RemoveAll();
}

void Combo::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"dropbox") {
    drop_box_attributes_ = value;
    list_->ApplyAttributeList(value);
  } else if (name == L"vscrollbar") {
  } else if (name == L"dropboxsize") {
    const RECT size = ParseRect(value);
    // The parsed left and top become width and height, each scaled by DPI. For example, "120,40"
    // at 100% gives {120, 40}; a width below 1 means the combo's own width in PopupRect.
    drop_box_size_ = SIZE{ScaleByDpi(size.left), ScaleByDpi(size.top)};
  } else if (name == L"popuptop") {
    // Any value other than exactly "true" turns it off.
    popup_top_ = value == L"true";
  } else {
    Box::SetAttribute(name, value);
  }
}

int Combo::GetCount() const { return list_->GetCount(); }

bool Combo::Add(Control* item) {
  if (!item) return false;
  list_->Add(item);
  // Each added item receives the pointer, even if its own attribute said otherwise.
  item->SetReceivePointer(true);
  current_index_ = list_->GetCurSel();
  return true;
}

void Combo::DeleteItem(Control* item) {
  // While the list sits in a window, deletion waits for that window's cleanup; with no window the
  // item is deleted now.
  if (Window* window = list_->GetWindow())
    window->AddDelayedCleanup(item);
  else
    delete item;
}

bool Combo::Remove(Control* item) {
  // Only an item that the list actually removed is deleted; current_index_ is refreshed either
  // way.
  const bool removed = list_->Remove(item);
  if (removed) DeleteItem(item);
  current_index_ = list_->GetCurSel();
  return removed;
}

bool Combo::RemoveAt(int index) { return Remove(list_->GetItemAt(index)); }

void Combo::RemoveAll() {
  // The pointers are gathered first because the list no longer enumerates its items after
  // RemoveAll, and it does not delete them itself.
  std::vector<Control*> items;
  for (int i = 0; i < list_->GetCount(); ++i) items.push_back(list_->GetItemAt(i));
  list_->RemoveAll();
  for (Control* item : items) DeleteItem(item);
  current_index_ = -1;
}

bool Combo::SelectItem(int index) {
  // Rejects -1, any index past the end, and the index that is already current. The list is told
  // with both flags false, so no event follows.
  if (index < 0 || index >= GetCount() || index == current_index_) return false;
  current_index_ = index;
  list_->SelectItem(index, false, false);
  return true;
}

std::wstring Combo::GetText() const {
  // If the current item is not a ListContainerElement, the text is empty.
  auto* item = dynamic_cast<ListContainerElement*>(list_->GetItemAt(current_index_));
  return item ? item->GetText() : std::wstring();
}

bool Combo::IsUnderPointer() const {
  if (!window_) return false;
  POINT point;
  GetCursorPos(&point);
  // The cursor is converted to the combo window's client coordinates before the hit test.
  ScreenToClient(window_->GetHWND(), &point);
  return IsPointIn(point);
}

RECT Combo::PopupRect() {
  RECT combo = GetPos(true);
  // The scroll offset is subtracted so that a combo inside a scrolled box maps to where it is
  // drawn.
  const SIZE scroll = GetScrollOffset();
  OffsetRect(&combo, -scroll.cx, -scroll.cy);
  const int width = drop_box_size_.cx >= 1 ? drop_box_size_.cx : combo.right - combo.left;
  const SIZE available = {width, drop_box_size_.cy};
  int content = 0;
  for (int i = 0; i < list_->GetCount(); ++i) {
    Control* item = list_->GetItemAt(i);
    if (item->IsVisible()) content += item->EstimateSize(available).cy;
  }
  // Height is the sum of the visible items' estimated heights plus 2, capped at the drop box
  // height. For example, 3 rows of 22 give 68 under a cap of 150, while 20 rows give 442, capped
  // to 150.
  const int height = std::min(content + 2, static_cast<int>(drop_box_size_.cy));
  HWND hwnd = window_ ? window_->GetHWND() : nullptr;
  // The downward rectangle starts one pixel below the combo.
  RECT below = {combo.left, combo.bottom + 1, combo.left + width, combo.bottom + 1 + height};
  MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&below), 2);
  // The combo's own monitor: the pop-up does not exist yet.
  if (below.bottom <= WorkAreaOf(hwnd).bottom && !popup_top_) return below;
  // Otherwise, or when popuptop is set, the pop-up ends exactly at the combo's top edge. It is not
  // kept inside the work area above.
  RECT above = {combo.left, combo.top - height, combo.left + width, combo.top};
  MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&above), 2);
  return above;
}

void Combo::Activate() {
  // Nothing happens if the combo cannot be activated, is already open, or is in no window.
  if (!IsActivatable() || popup_ || !window_) return;
  const RECT rect = PopupRect();
  popup_ = new CComboWnd(this);
  if (!popup_->Open(window_->GetHWND(), rect)) {
    popup_ = nullptr;  // the failed window deleted itself
    return;
  }
  // popup_ is checked again because opening and showing the window run messages that may already
  // have closed it. The click notification is sent with zero parameters.
  if (popup_) popup_->SendNotify(this, kEventClick);
  Invalidate();
}

bool Combo::OnListSelect(EventArgs*) {
  // Posted rather than sent, so the pop-up's kill-focus branch runs after this handler returns. A
  // wparam of 0 never equals the pop-up's own HWND.
  if (popup_) PostMessageW(popup_->GetHWND(), WM_KILLFOCUS, 0, 0);
  current_index_ = list_->GetCurSel();
  // The chosen row is unlit so that it does not appear hot the next time the pop-up opens.
  if (Control* chosen = list_->GetItemAt(current_index_)) ClearHot(chosen);
  // The select notification carries the new index in wparam and -1 in lparam.
  if (popup_) popup_->SendNotify(this, kEventSelect, current_index_, -1);
  return true;
}

void Combo::PaintText(IRenderContext* context) {
  if (current_index_ < 0) return;
  auto* item = dynamic_cast<ListContainerElement*>(list_->GetItemAt(current_index_));
  // Nothing is drawn when the current item is not a list element or belongs to another list.
  if (!item || item->GetOwner() != list_.get()) return;
  // The combo's rectangle is shrunk by the item's text padding. The text is drawn on one line,
  // vertically centred and cut with an ellipsis, in the item's normal text colour and font.
  RECT rect = rect_;
  const RECT padding = item->GetTextPadding();
  rect.left += padding.left;
  rect.top += padding.top;
  rect.right -= padding.right;
  rect.bottom -= padding.bottom;
  const std::wstring text = GetText();
  if (text.empty()) return;
  const DWORD color = GlobalManager::GetTextColor(item->GetStateTextColor(kControlStateNormal));
  context->DrawText(rect, text, color, item->GetFont(), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS,
                    255, false);
}

bool CComboWnd::Open(HWND owner, const RECT& rect) {
  if (!Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW, true, rect)) return false;
  ::ShowWindow(GetHWND(), SW_SHOW);
  // This walks up to the top-level ancestor and keeps its frame drawn as active while the pop-up
  // holds the focus.
  HWND top = owner;
  while (HWND parent = GetParent(top)) top = parent;
  SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
  return true;
}

void CComboWnd::DetachList() {
  ListBox* list = owner_->list_.get();
  // The list is removed only if the root still holds it, so calling this a second time does no
  // harm.
  if (Box* root = GetRoot(); root && root->GetItemIndex(list) >= 0) root->Remove(list);
  list->SetWindow(nullptr, nullptr, false);
}

LRESULT CComboWnd::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    Init(GetHWND());
    // The root does not auto-destroy, so tearing down the pop-up never deletes the borrowed list.
    auto* root = new Box();
    root->SetAutoDestroy(false);
    root->Add(owner_->list_.get());
    GetShadow().SetAttached(false);
    AttachRoot(root);
    if (Window* combo_window = owner_->GetWindow())
      SetResourcePath(combo_window->GetResourcePath());
    return 0;
  }
  if (message == WM_CLOSE) {
    // The combo's window and parent are set again and its position reapplied before the focus
    // returns to it.
    owner_->SetWindow(owner_->GetWindow(), owner_->GetParent(), false);
    owner_->SetPos(owner_->GetPos(true));
    owner_->SetFocus();
    // Taking the focus lights the combo: it stays lit only under the pointer.
    if (!owner_->IsUnderPointer()) ClearHot(owner_);
  } else if (message == WM_KILLFOCUS && reinterpret_cast<HWND>(wparam) != GetHWND()) {
    // Once closing, later messages skip the framework and go straight to the old window procedure.
    // The selection is copied and the list detached before the posted close arrives.
    closing_ = true;
    PostMessageW(GetHWND(), WM_CLOSE, 0, 0);
    owner_->SelectItem(owner_->list_->GetCurSel());
    DetachList();
  }
  if (!closing_) {
    bool handled = false;
    const LRESULT result = HandleWindowMessage(message, wparam, lparam, handled);
    if (handled) return result;
  }
  return CallWindowProcW(old_proc_, GetHWND(), message, wparam, lparam);
}

void CComboWnd::OnFinalMessage(HWND hwnd) {
  Window::OnFinalMessage(hwnd);
  // popup_ is cleared only while it still names this window. The window then deletes itself, which
  // balances the new in Activate.
  if (owner_->popup_ == this) {
    owner_->popup_ = nullptr;
    owner_->Invalidate();
  }
  delete this;
}

}  // namespace ui
