// Pastes, undo and the maximum length. Wine's engine holds to no maximum length (neither the
// host's nor EM_EXLIMITTEXT): a rich edit's paste goes to the engine and what it takes past the
// limit is cut again; every other paste goes in as plain text, cut here.
#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include <algorithm>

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
  if (number_only_) {
    InsertWithinLimit(DigitsOf(GetClipboardText()));
    return;
  }
  if (rich_ && host_) {
    PasteThroughEngine();
    return;
  }
  InsertWithinLimit(GetClipboardText());
}

LRESULT RichEdit::SendToEngine(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (host_) host_->GetTextServices()->TxSendMessage(message, wparam, lparam, &result);
  return result;
}

void RichEdit::PasteThroughEngine() {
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
    wchar_t before[2] = {};
    TEXTRANGEW previous = {{range.cpMin - 1, range.cpMin}, before};
    SendToEngine(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&previous));
    if (IS_HIGH_SURROGATE(before[0])) --range.cpMin;
  }
  SendToEngine(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  // A step of its own in the engine's history: StepHistory takes it together with the paste.
  SendToEngine(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

LRESULT RichEdit::StepHistory(UINT message) {
  const LRESULT done = SendToEngine(message, 0, 0);
  // Only the text between a paste and its cut is longer than the limit: the step goes on to
  // the text before the paste (undo) or after the cut (redo).
  if (done && TextLength() > max_length_ && !SendToEngine(message, 0, 0)) {
    // The paste left the history: back to the cut text, with nothing left to step over.
    SendToEngine(message == EM_REDO ? EM_UNDO : EM_REDO, 0, 0);
    SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
  }
  return done;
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
