// Pastes, undo and the maximum length. Wine's engine holds to no maximum length (neither the
// host's nor EM_EXLIMITTEXT): a rich edit's paste goes to the engine and what it takes past the
// limit is cut again, or the paste taken back when it cannot be cut; every other paste goes in
// as plain text, cut here.
#include <windows.h>
#include <richedit.h>
#include <richole.h>
#include <textserv.h>

#include <algorithm>
#include <utility>

#include "text/TextUtils.h"
#include "widgets/edit/RichEdit.h"
#include "widgets/edit/TextHost.h"

namespace ui {
namespace {

std::wstring DigitsOf(const std::wstring& text) {
  std::wstring digits;
  for (wchar_t ch : text)
    if (ch >= L'0' && ch <= L'9') digits += ch;
  return digits;
}

}  // namespace

void RichEdit::Paste() {
  if (read_only_) return;
  AsOneChange([this] {
    if (number_only_)
      InsertWithinLimit(DigitsOf(GetClipboardText()));
    else if (rich_ && host_)
      PasteThroughEngine();
    else
      InsertWithinLimit(GetClipboardText());
  });
}

void RichEdit::AsOneChange(const std::function<void()>& edit) {
  if (holding_changes_) {
    edit();
    return;
  }
  holding_changes_ = true;
  edit();
  holding_changes_ = false;
  if (std::exchange(change_held_, false)) OnTextChange();
}

LRESULT RichEdit::SendToEngine(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (host_) host_->GetTextServices()->TxSendMessage(message, wparam, lparam, &result);
  return result;
}

void RichEdit::PasteThroughEngine() {
  const std::wstring before = GetText();
  SendToEngine(WM_PASTE, 0, 0);
  const int length = TextLength();
  const int excess = length - max_length_;
  if (excess <= 0) return;
  // The pasted text ends at the caret, which a paste over everything leaves past the final
  // paragraph mark: its last characters go, never half a pair.
  CHARRANGE range = {0, 0};
  SendToEngine(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  range.cpMax = std::min<LONG>(range.cpMax, length);
  range.cpMin = std::max<LONG>(0, range.cpMax - excess);
  if (range.cpMin > 0) {
    wchar_t previous_char[2] = {};
    TEXTRANGEW previous = {{range.cpMin - 1, range.cpMin}, previous_char};
    SendToEngine(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&previous));
    if (IS_HIGH_SURROGATE(previous_char[0])) --range.cpMin;
  }
  SendToEngine(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  if (!CanCutSelection()) {
    TakeBackPaste(before);
    return;
  }
  // A step of its own in the engine's history: StepHistory takes it together with the paste.
  SendToEngine(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
  if (TextLength() > max_length_) TakeBackPaste(before);
}

bool RichEdit::CanCutSelection() {
  // Wine's engine ends the program when it undoes the removal of an embedded object.
  if (SendToEngine(EM_SELECTIONTYPE, 0, 0) & (SEL_OBJECT | SEL_MULTIOBJECT)) return false;
  // It removes no part of a table, and may not finish trying.
  PARAFORMAT2 format = {};
  format.cbSize = sizeof(format);
  SendToEngine(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  return (format.dwMask & PFM_TABLE) && !(format.wEffects & PFE_TABLE);
}

void RichEdit::TakeBackPaste(const std::wstring& before) {
  // The paste's undo, after the cut's when the engine recorded one.
  for (int step = 0; step < 2 && GetText() != before; ++step) SendToEngine(EM_UNDO, 0, 0);
  SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
  change_held_ = false;  // the text is as it was
}

LRESULT RichEdit::StepHistory(UINT message) {
  LRESULT done = 0;
  AsOneChange([this, message, &done] {
    done = SendToEngine(message, 0, 0);
    // Only the text between a paste and its cut is longer than the limit: the step goes on to
    // the text before the paste (undo) or after the cut (redo).
    if (done && TextLength() > max_length_ && !SendToEngine(message, 0, 0)) {
      // The paste left the history: back to the cut text, with nothing left to step over.
      SendToEngine(message == EM_REDO ? EM_UNDO : EM_REDO, 0, 0);
      SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
    }
  });
  return done;
}

int RichEdit::ObjectCount() {
  IRichEditOle* ole = nullptr;
  SendToEngine(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  if (!ole) return 0;
  const int count = ole->GetObjectCount();
  ole->Release();
  return count;
}

void RichEdit::ForgetRemovedObjects() {
  const int objects = ObjectCount();
  if (objects < objects_) SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
  objects_ = objects;
}

int RichEdit::RoomForInsert() {
  CHARRANGE selection = {0, 0};
  TxSendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection), nullptr);
  // A selection of everything reaches past the text, over the final paragraph mark.
  const int length = TextLength();
  const int selected = std::clamp<int>(selection.cpMax, 0, length) -
                       std::clamp<int>(selection.cpMin, 0, length);
  return std::max(0, max_length_ - (length - std::max(selected, 0)));
}

void RichEdit::InsertWithinLimit(const std::wstring& text) {
  const std::wstring cut = CutAtLength(text, RoomForInsert());
  if (cut.empty()) return;
  TxSendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(cut.c_str()), nullptr);
}

}  // namespace ui
