// Pastes, undo and the maximum length. Wine's engine holds to no maximum length (neither the
// host's nor EM_EXLIMITTEXT): a rich edit's paste goes to the engine and what it takes past the
// limit is cut again, or the paste taken back when it cannot be cut; every other paste goes in
// as plain text, cut here. Undo and redo keep clear of the engine's history of removed
// embedded objects.
#include <windows.h>
#include <richedit.h>
#include <richole.h>
#include <textserv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

DWORD CALLBACK AppendBytes(DWORD_PTR cookie, LPBYTE bytes, LONG size, LONG* done) {
  try {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), size);
  } catch (...) {
    return 1;
  }
  *done = size;
  return 0;
}

struct Reading {
  const std::string* bytes;
  size_t at;
};

DWORD CALLBACK ReadBytes(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  Reading* reading = reinterpret_cast<Reading*>(cookie);
  const size_t count = std::min<size_t>(size, reading->bytes->size() - reading->at);
  memcpy(buffer, reading->bytes->data() + reading->at, count);
  reading->at += count;
  *done = static_cast<LONG>(count);
  return 0;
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
  if (!CanCut(range.cpMin, range.cpMax)) {
    TakeBackPaste(before);
    return;
  }
  // A step of its own in the engine's history: StepHistory takes it together with the paste.
  SendToEngine(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
  if (TextLength() > max_length_) TakeBackPaste(before);
}

bool RichEdit::CanCut(LONG first, LONG end) {
  // Wine's engine ends the program when it undoes the removal of an embedded object. Its
  // list of objects is short; asking the engine the selection's type reads every character.
  for (const EmbeddedObject& object : Objects())
    if (object.cp >= first && object.cp < end) return false;
  // It removes no part of a table but letters within one cell, and may not finish trying.
  PARAFORMAT2 format = {};
  format.cbSize = sizeof(format);
  SendToEngine(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  if (!(format.dwMask & PFM_TABLE)) return false;  // in and out of a table
  if (!(format.wEffects & PFE_TABLE)) return true;
  std::vector<wchar_t> text(static_cast<size_t>(end - first) + 1, L'\0');
  TEXTRANGEW range = {{first, end}, text.data()};
  SendToEngine(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  // Cells and rows end in marks of their own, control characters or U+FFF9..U+FFFB.
  return std::none_of(text.begin(), text.end() - 1, [](wchar_t ch) {
    return ch < L' ' || (ch >= 0xFFF9 && ch <= 0xFFFB);
  });
}

void RichEdit::TakeBackPaste(const std::wstring& before) {
  if (RemovedObjects()) {
    // The paste replaced an embedded object, which its undo would put back.
    Restore(snapshot_);
  } else {
    // The paste's undo, after the cut's when the engine recorded one.
    for (int step = 0; step < 2 && GetText() != before; ++step) SendToEngine(EM_UNDO, 0, 0);
    redo_barrier_ = 0;
  }
  change_held_ = false;  // the text is as it was
  changed_since_count_ = false;
}

LRESULT RichEdit::StepHistory(UINT message) {
  LRESULT done = 0;
  const bool redo = message == EM_REDO;
  AsOneChange([this, message, redo, &done] {
    if (redo && kept_ && kept_->undone) {
      Restore(kept_->after);
      kept_->undone = false;
      done = 1;
      return;
    }
    if (redo && redo_barrier_ == 0) return;
    done = SendToEngine(message, 0, 0);
    // Only the text between a paste and its cut is longer than the limit: the step goes on to
    // the text before the paste (undo) or after the cut (redo).
    if (done && TextLength() > max_length_ && !SendToEngine(message, 0, 0)) {
      // The paste left the history: back to the cut text, with nothing left to step over.
      SendToEngine(message == EM_REDO ? EM_UNDO : EM_REDO, 0, 0);
      SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
      redo_barrier_ = -1;
    }
    if (done && redo_barrier_ >= 0) redo_barrier_ += redo ? -1 : 1;
    if (!done && !redo && kept_ && !kept_->undone) {
      kept_->after = StreamOut();
      Restore(kept_->before);
      kept_->undone = true;
      done = 1;
    }
  });
  return done;
}

bool RichEdit::CanStepHistory(UINT message) {
  if (message == EM_CANREDO) {
    if (kept_ && kept_->undone) return true;
    if (redo_barrier_ == 0) return false;
  } else if (kept_ && !kept_->undone) {
    return true;
  }
  return SendToEngine(message, 0, 0) != 0;
}

std::vector<RichEdit::EmbeddedObject> RichEdit::Objects() {
  std::vector<EmbeddedObject> objects;
  IRichEditOle* ole = nullptr;
  SendToEngine(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  if (!ole) return objects;
  const LONG count = ole->GetObjectCount();
  for (LONG index = 0; index < count; ++index) {
    REOBJECT object = {};
    object.cbStruct = sizeof(object);
    if (FAILED(ole->GetObject(index, &object, REO_GETOBJ_POLEOBJ))) continue;
    objects.push_back({object.cp, object.poleobj});
    if (object.poleobj) object.poleobj->Release();
  }
  ole->Release();
  return objects;
}

bool RichEdit::RemovedObjects() {
  if (objects_.empty()) return false;
  std::vector<IUnknown*> now;
  for (const EmbeddedObject& object : Objects()) now.push_back(object.id);
  return std::any_of(objects_.begin(), objects_.end(), [&now](const auto& held) {
    return std::find(now.begin(), now.end(), held.get()) == now.end();
  });
}

void RichEdit::ForgetRemovedObjects(UINT message, WPARAM wparam) {
  const bool undo = message == EM_UNDO || message == WM_UNDO;
  const bool history = undo || message == EM_REDO;
  const bool undoable = (message != EM_REPLACESEL || wparam) && message != WM_SETTEXT &&
                        message != EM_SETTEXTEX && message != EM_STREAMIN;
  if (!history) {
    // A new change: the engine has nothing left to redo; one it cannot undo ends the kept step.
    redo_barrier_ = -1;
    if (!undoable || (kept_ && kept_->undone)) kept_.reset();
  }
  if (RemovedObjects()) {
    if (undo) {
      // The insertion it took back is never redone.
      redo_barrier_ = 0;
    } else {
      SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
      redo_barrier_ = -1;
      kept_.reset();
      if (undoable && !snapshot_.empty()) kept_ = KeptStep{snapshot_, std::string(), false};
    }
  }
  RememberObjects();
}

void RichEdit::RememberObjects() {
  objects_.clear();
  for (const EmbeddedObject& object : Objects()) {
    if (!object.id) continue;
    object.id->AddRef();
    objects_.emplace_back(object.id);
  }
  snapshot_ = objects_.empty() ? std::string() : StreamOut();
}

std::string RichEdit::StreamOut() {
  std::string rtf;
  EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&rtf), 0, AppendBytes};
  SendToEngine(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError) rtf.clear();  // half a text is none
  return rtf;
}

void RichEdit::Restore(const std::string& rtf) {
  Reading reading = {&rtf, 0};
  EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&reading), 0, ReadBytes};
  SendToEngine(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  SendToEngine(EM_EMPTYUNDOBUFFER, 0, 0);
  redo_barrier_ = -1;
  changed_since_count_ = false;
  RememberObjects();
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
