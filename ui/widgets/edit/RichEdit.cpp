/*
 * Wraps a windowless text-services host as a control. Attributes first gather style_ bits and
 * strings, and DoInit creates the host with them; after that, changes go to the host directly.
 * Every request to the engine passes through TxSendMessage, which handles paste and undo history
 * itself and counts nesting so that ForgetRemovedObjects runs once, after the outermost call that
 * changed the text. Notifications come back through OnTxNotify: EN_CHANGE raises the text-change
 * event, other codes are forwarded as WM_NOTIFY, and link clicks are resolved to their text.
 * Timers asked for by the engine are kept per id and deliver WM_TIMER back through TxSendMessage.
 */
#include "widgets/edit/RichEdit.h"

#include <utility>
#include <vector>

#include "resources/FontInfo.h"
#include "resources/GlobalManager.h"
#include "resources/LanguageTable.h"
#include "text/TextUtils.h"
#include "text/Utf8.h"
#include "timing/TimerManager.h"
#include "widgets/ScrollBar.h"
#include "widgets/edit/TextHost.h"
#include "window/Window.h"

namespace ui {
namespace {

// Colour names may carry leading blanks or control characters.
std::wstring TrimColorName(const std::wstring& value) {
  // Skips every character with code 32 or less, which covers spaces, tabs and newlines; for
  // example, "  red" becomes "red". Trailing characters are kept.
  size_t start = 0;
  while (start < value.size() && value[start] <= 32) ++start;
  return value.substr(start);
}

COLORREF ColorOf(const std::wstring& name) {
  const DWORD argb = GlobalManager::GetTextColor(name);
  // Alpha is dropped and the channels are repacked for COLORREF. For example, ARGB 0xFF112233
  // becomes RGB(0x11, 0x22, 0x33).
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

// All three colour names start as the default. SetTextColor skips a name equal to text_color_, so
// the first real change must name a different colour.
RichEdit::RichEdit()
    : text_color_(GlobalManager::GetDefaultTextColor()),
      normal_text_color_(text_color_),
      disabled_text_color_(text_color_) {}

RichEdit::~RichEdit() {
  // Pending timer callbacks capture this, so each is cancelled before the object goes.
  if (host_) host_->Release();
  for (auto& timer : timers_) timer.second.Cancel();
  caret_timer_.Cancel();
}

void RichEdit::DoInit() {
  // A second call does nothing. If creating the host fails, inited_ is still set, host_ stays
  // null, and every TxSendMessage returns 1.
  if (inited_) return;
  host_ = new CTxtWinHost(this);
  // The engine reads the back style once, when it is created: set afterwards, it stays opaque.
  host_->SetHostFlag(kHostTransparent, true);
  // style_ and text_, collected from attributes before init, are handed to the engine here.
  if (!host_->Init(style_, text_.c_str())) {
    host_->Release();
    host_ = nullptr;
  }
  if (host_) {
    TxSendMessage(EM_SETLANGOPTIONS, 0, 0, nullptr);
    // Only change notifications are asked for, so EN_CHANGE reaches OnTxNotify.
    TxSendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE, nullptr);
    InPlaceActivate();
    if (vertical_bar_) vertical_bar_->SetScrollRange(0);
    if (horizontal_bar_) horizontal_bar_->SetScrollRange(0);
  }
  inited_ = true;
}

void RichEdit::InPlaceActivate() {
  if (!host_) return;
  // The flag is set before activation and cleared again if activation fails.
  host_->SetHostFlag(kHostInPlaceActive, true);
  if (FAILED(host_->GetTextServices()->OnTxInPlaceActivate(nullptr)))
    host_->SetHostFlag(kHostInPlaceActive, false);
}

HRESULT RichEdit::TxSendMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  LRESULT ignored = 0;
  // answer refers either to the caller's result or to a local, so each case writes in one place.
  // It is zeroed even when there is no host.
  LRESULT& answer = result ? *result : ignored;
  answer = 0;
  if (!host_) return 1;
  HRESULT outcome = S_OK;
  // Calls can nest, for example through Paste, history steps or notifications raised by the
  // engine. Only the outermost call's return triggers the clean-up below.
  ++depth_;
  switch (message) {
    case WM_PASTE:
      Paste();
      break;
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO:
      answer = StepHistory(message);
      break;
    case EM_CANUNDO:
    case EM_CANREDO:
      answer = CanStepHistory(message);
      break;
    case EM_EMPTYUNDOBUFFER:
      // The kept history state and the redo barrier are dropped together with the engine's own
      // undo buffer.
      kept_.reset();
      redo_barrier_ = -1;
      outcome = host_->GetTextServices()->TxSendMessage(message, wparam, lparam, &answer);
      break;
    default:
      outcome = host_->GetTextServices()->TxSendMessage(message, wparam, lparam, &answer);
      break;
  }
  // Once per change from outside, when all it did is done.
  if (--depth_ == 0 && std::exchange(changed_since_count_, false))
    ForgetRemovedObjects(message, wparam);
  return outcome;
}

void RichEdit::OnScrollBarAttribute(bool vertical, const std::wstring& value) {
  // For example, turning vscrollbar on sets WS_VSCROLL and ES_DISABLENOSCROLL. Turning it off
  // clears WS_VSCROLL and keeps ES_DISABLENOSCROLL only while WS_HSCROLL is still set.
  const LONG bar = vertical ? WS_VSCROLL : WS_HSCROLL;
  const LONG other = vertical ? WS_HSCROLL : WS_VSCROLL;
  const bool on = value == L"true";
  if (on) {
    style_ |= bar | ES_DISABLENOSCROLL;
  } else {
    style_ &= ~bar;
    if (!(style_ & other)) style_ &= ~ES_DISABLENOSCROLL;
  }
  EnableScrollBar((style_ & WS_VSCROLL) != 0, (style_ & WS_HSCROLL) != 0);
}

void RichEdit::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // Only the exact strings "true" and "false" count as booleans.
  const bool is_true = value == L"true";
  const bool is_bool = is_true || value == L"false";
  struct StyleAttribute {
    const wchar_t* name;
    LONG bit;
    bool* flag;
  };
  // A style attribute with any other value is ignored entirely. Where a flag is given, it mirrors
  // the style bit.
  const StyleAttribute styles[] = {
      {L"autovscroll", ES_AUTOVSCROLL, nullptr}, {L"autohscroll", ES_AUTOHSCROLL, nullptr},
      {L"multiline", ES_MULTILINE, nullptr},     {L"readonly", ES_READONLY, &read_only_},
      {L"password", ES_PASSWORD, &password_},    {L"number", ES_NUMBER, &number_only_},
  };
  for (const StyleAttribute& style : styles) {
    if (name != style.name) continue;
    if (!is_bool) return;
    SetStyleBit(style.bit, is_true);
    if (style.flag) *style.flag = is_true;
    return;
  }
  if (name == L"vscrollbar" || name == L"hscrollbar") {
    OnScrollBarAttribute(name == L"vscrollbar", value);
  } else if (name == L"align") {
    // The substrings are checked in order, so later matches win. For example, "right,vcenter"
    // gives ES_RIGHT and a vertical alignment of 1, and "left,right" ends right-aligned.
    if (value.find(L"left") != std::wstring::npos) style_ &= ~(ES_CENTER | ES_RIGHT);
    if (value.find(L"hcenter") != std::wstring::npos) style_ = (style_ | ES_CENTER) & ~ES_RIGHT;
    if (value.find(L"right") != std::wstring::npos) style_ = (style_ | ES_RIGHT) & ~ES_CENTER;
    if (value.find(L"top") != std::wstring::npos) vertical_align_ = 0;
    if (value.find(L"vcenter") != std::wstring::npos) vertical_align_ = 1;
    if (value.find(L"bottom") != std::wstring::npos) vertical_align_ = 2;
  } else if (name == L"normaltextcolor") {
    normal_text_color_ = TrimColorName(value);
    // The colour is applied now only when the enabled state matches; otherwise it waits for
    // SetEnabled.
    if (IsEnabled()) SetTextColor(normal_text_color_);
  } else if (name == L"disabledtextcolor") {
    disabled_text_color_ = TrimColorName(value);
    if (!IsEnabled()) SetTextColor(disabled_text_color_);
  } else if (name == L"caretcolor") {
    caret_color_ = TrimColorName(value);
  } else if (name == L"promptmode") {
    // This attribute can turn prompt mode on but never off.
    if (is_true) prompt_mode_ = true;
  } else if (name == L"promptcolor") {
    prompt_color_ = TrimColorName(value);
  } else if (name == L"prompttext") {
    SetPromptText(value);
  } else if (name == L"prompttextid") {
    SetPromptTextId(value);
  } else if (name == L"focusedimage") {
    SetFocusedImage(value);
  } else if (name == L"font") {
    SetFont(value);
  } else if (name == L"text") {
    SetText(value);
  } else if (name == L"textid") {
    // The id is looked up in the language table once, when the attribute is parsed.
    SetText(LanguageTable::GetInstance()->GetStringViaID(value));
  } else if (name == L"wanttab") {
    want_tab_ = is_true;
  } else if (name == L"wantreturnmsg") {
    want_return_msg_ = is_true;
  } else if (name == L"returnmsgwantctrl") {
    return_msg_want_ctrl_ = is_true;
  } else if (name == L"rich") {
    rich_ = is_true;
    // Applied at once when a host exists; otherwise only stored.
    if (host_) host_->SetRichText(rich_);
  } else {
    Box::SetAttribute(name, value);
  }
}

void RichEdit::SetFont(const std::wstring& font_id) {
  font_id_ = font_id;
  if (!host_) return;
  FontInfo* font = GlobalManager::GetFont(font_id_);
  // An unknown font id passes a null handle to the host.
  host_->SetFont(font ? font->handle : nullptr);
}

void RichEdit::SetEnabled(bool enabled) {
  ScrollableBox::SetEnabled(enabled);
  SetState(enabled ? kControlStateNormal : kControlStateDisabled);
  // The text colour follows the enabled state, using the names stored by the colour attributes.
  SetTextColor(enabled ? normal_text_color_ : disabled_text_color_);
}

void RichEdit::SetTextColor(const std::wstring& color) {
  if (color == text_color_) return;
  text_color_ = color;
  if (host_) host_->SetColor(ColorOf(text_color_));
}

int RichEdit::TextLength() {
  // Code page 1200 is UTF-16, so the length is in UTF-16 code units.
  GETTEXTLENGTHEX length_query = {GTL_DEFAULT, 1200};
  LRESULT length = 0;
  TxSendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length_query), 0, &length);
  return static_cast<int>(length);
}

std::wstring RichEdit::GetText() {
  const int length = TextLength();
  if (length <= 0) return L"";
  // One extra element holds the terminator. The byte count doubles it: a length of 5 gives 6 wide
  // characters, or 12 bytes.
  std::vector<wchar_t> buffer(length + 1, L'\0');
  GETTEXTEX query = {static_cast<DWORD>((length + 1) * sizeof(wchar_t)), GT_DEFAULT, 1200,
                     nullptr, nullptr};
  TxSendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                reinterpret_cast<LPARAM>(buffer.data()), nullptr);
  return buffer.data();
}

void RichEdit::SetText(const std::wstring& text) {
  // text_ holds the text after it has been cut to max_length_. Before init it is only stored, for
  // DoInit to use.
  text_ = CutAtLength(text, max_length_);
  if (!inited_) return;
  // Selecting everything and replacing the selection swaps the whole text; FALSE marks the
  // replacement as not undoable. Old link ranges no longer apply, so they are cleared.
  SetSelAll();
  TxSendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text_.c_str()), nullptr);
  links_.clear();
}

std::string RichEdit::GetUTF8Text() { return WideToUtf8Bytes(GetText()); }

void RichEdit::SetUTF8Text(const std::string& text) { SetText(Utf8BytesToWide(text.data(), text.size())); }

std::wstring RichEdit::GetSelText() {
  CHARRANGE range = {0, 0};
  TxSendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range), nullptr);
  // An empty or reversed selection gives an empty string without asking for the text.
  if (range.cpMax <= range.cpMin) return L"";
  std::vector<wchar_t> buffer(range.cpMax - range.cpMin + 1, L'\0');
  TxSendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()), nullptr);
  return buffer.data();
}

LRESULT RichEdit::SetSelAll() {
  // {0, -1} selects all of the text; {-1, 0} in SetSelNone removes the selection.
  CHARRANGE range = {0, -1};
  LRESULT result = 0;
  TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range), &result);
  return result;
}

LRESULT RichEdit::SetSelNone() {
  CHARRANGE range = {-1, 0};
  LRESULT result = 0;
  TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range), &result);
  return result;
}

SIZE RichEdit::GetNaturalSize(int width) {
  SIZE size = {0, 0};
  // A natural_size_ callback that returns true decides the size. Next comes the host; with
  // neither, the width is clamped at 0 and the height is 0.
  if (natural_size_ && natural_size_(width, size)) return size;
  if (host_) return host_->NaturalSize(width);
  return SIZE{width > 0 ? width : 0, 0};
}

void RichEdit::SetPromptText(const std::wstring& text) {
  if (prompt_text_ == text) return;
  prompt_text_ = text;
  Invalidate();
}

void RichEdit::SetPromptTextId(const std::wstring& id) {
  if (prompt_text_id_ == id) return;
  prompt_text_id_ = id;
  Invalidate();
}

std::wstring RichEdit::GetPromptText() const {
  // Literal prompt text wins over the id, which is looked up on every call.
  if (prompt_text_.empty() && !prompt_text_id_.empty())
    return LanguageTable::GetInstance()->GetStringViaID(prompt_text_id_);
  return prompt_text_;
}

void RichEdit::SetFocusedImage(const std::wstring& image) {
  // The image is reset before its string is set, so nothing from the previous image remains.
  focused_image_ = Image();
  focused_image_.SetImageString(image);
  Invalidate();
}

void RichEdit::ClearImageCache() {
  ScrollableBox::ClearImageCache();
  focused_image_.ClearCache();
}

void RichEdit::SetTimer(UINT id, UINT interval_ms) {
  // A new id gets a fresh entry. Cancelling its flag drops any earlier timer with the same id, so
  // setting it again replaces that timer.
  base::WeakCallbackFlag& flag = timers_[id];
  flag.Cancel();
  TimerManager::GetInstance()->AddTimer(
      flag.GetWeakFlag(), [this, id] { TxSendMessage(WM_TIMER, id, 0, nullptr); },
      static_cast<int>(interval_ms), -1);
}

void RichEdit::KillTimer(UINT id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) return;
  found->second.Cancel();
  timers_.erase(found);
}

void RichEdit::OnTxNotify(DWORD code, void* data) {
  switch (code) {
    case EN_CHANGE:
      // This marks the change for TxSendMessage's end-of-call check. While changes are held, only
      // a note is kept instead of raising the event.
      changed_since_count_ = true;
      if (holding_changes_)
        change_held_ = true;
      else
        OnTextChange();
      return;
    case EN_MSGFILTER: case EN_SELCHANGE: case EN_DROPFILES: case EN_PROTECTED:
    case EN_STOPNOUNDO: case EN_SAVECLIPBOARD: case EN_OLEOPFAILED: case EN_OBJECTPOSITIONS:
    case EN_DRAGDROPDONE: {
      HWND hwnd = window_ ? window_->GetHWND() : nullptr;
      // Needs both data and a window. The header is filled with the window's handle and control
      // id, then sent synchronously.
      if (!data || !hwnd) return;
      NMHDR* header = static_cast<NMHDR*>(data);
      header->hwndFrom = hwnd;
      header->idFrom = GetWindowLongW(hwnd, GWL_ID);
      header->code = code;
      SendMessageW(hwnd, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
      return;
    }
    case EN_LINK: {
      const ENLINK* link = static_cast<const ENLINK*>(data);
      HWND hwnd = window_ ? window_->GetHWND() : nullptr;
      // Acts only on left-button release. The link's range is selected so that its text can be
      // read, which also moves the user's selection. The text pointer sent in lparam is valid only
      // during SendMessageW.
      if (!link || link->msg != WM_LBUTTONUP) return;
      CHARRANGE range = link->chrg;
      TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range), nullptr);
      const std::wstring text = GetSelText();
      wprintf(L"[Link]%ls\n", text.c_str());
      if (hwnd) SendMessageW(hwnd, WM_NOTIFY, EN_LINK, reinterpret_cast<LPARAM>(text.c_str()));
      return;
    }
    default:
      return;
  }
}

void RichEdit::OnTextChange() {
  // Without a window no event is raised.
  if (!window_) return;
  EventArgs args;
  args.Type = kEventTextChange;
  args.pSender = this;
  args.dwTimestamp = GetTickCount();
  args.ptMouse = window_->GetLastMousePos();
  HandleMessageTemplate(args);
}

bool RichEdit::HitTestLink(POINT point, std::wstring* link) {
  if (links_.empty()) return false;
  const SIZE offset = GetScrollOffset();
  // The point is shifted by the scroll offset into content coordinates. The character index then
  // matches a link when it lies in the half-open range from first to end.
  POINTL at = {point.x + offset.cx, point.y + offset.cy};
  LRESULT index = -1;
  if (host_) TxSendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at), &index);
  for (const Link& entry : links_) {
    if (index >= entry.first && index < entry.end) {
      if (link) *link = entry.text;
      return true;
    }
  }
  return false;
}

}  // namespace ui
