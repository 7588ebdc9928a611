/*
 * Shows a skinned message box with a title, content and up to two buttons, then hands the answer
 * to a callback later. ShowMsgBox creates the heap-allocated box and its window, and Show fills in
 * the controls that InitWindow looked up by name. Show disables the owner, sizes the box to its
 * content, centres it and shows it. A click on "btn_yes", "btn_no" or "closebtn" calls End. End
 * takes only the first answer, closes the box, re-enables the owner and posts the callback to the
 * UI thread's loop.
 */
#include "widgets/msgbox/MsgBox.h"

#include "base/MessageLoopProxy.h"
#include "base/ThreadManager.h"
#include "layout/Box.h"
#include "resources/LanguageTable.h"
#include "widgets/edit/RichEdit.h"

namespace ui_comp {

void ShowMsgBox(HWND owner, const MsgboxCallback& callback, const std::wstring& content,
                const std::wstring& title, const std::wstring& yes_text_id,
                const std::wstring& no_text) {
  auto* box = new MsgBox();
  // The window base deletes the box at its final message, also when creation fails.
  if (!box->Create(owner, L"", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, true))
    return;
  // Show works on the controls InitWindow found, and checks each one for null, so a skin that
  // lacks a control still shows.
  box->Show(owner, callback, content, title, yes_text_id, no_text);
}

void MsgBox::InitWindow() {
  // Clicks on any child bubble up to the root, so this one handler serves all three buttons.
  if (ui::Box* root = GetRoot())
    root->AttachBubbledEvent(ui::kEventClick,
                             MakeWeakCallback([this](ui::EventArgs* args) { return OnClicked(args); }));
  // dynamic_cast yields null when the name is missing or the control has another type.
  title_ = dynamic_cast<ui::Label*>(FindControlByName(L"title"));
  content_ = dynamic_cast<ui::RichEdit*>(FindControlByName(L"content"));
  yes_ = dynamic_cast<ui::Button*>(FindControlByName(L"btn_yes"));
  no_ = dynamic_cast<ui::Button*>(FindControlByName(L"btn_no"));
}

void MsgBox::Show(HWND owner, const MsgboxCallback& callback, const std::wstring& content,
                  const std::wstring& title, const std::wstring& yes_text_id,
                  const std::wstring& no_text) {
  if (title_) title_->SetText(title);
  if (content_) {
    content_->SetText(content);
    // The height comes from the text wrapped at the content's fixed width; a result below
    // ui::kSizeAuto leaves the skin's height as it is.
    const int height = content_->GetNaturalSize(content_->GetFixedWidth()).cy;
    if (height >= ui::kSizeAuto) content_->SetFixedHeight(height, false);
  }
  // An id the table lacks gives an empty text, which hides the yes button; the no text is used
  // literally.
  const std::wstring yes_text = ui::LanguageTable::GetInstance()->GetStringViaID(yes_text_id);
  if (yes_) {
    if (!yes_text.empty()) {
      yes_->SetText(yes_text);
      yes_->SetFadeVisible(true);
      yes_->SetFocus();
    } else {
      yes_->SetFadeVisible(false);
    }
  }
  if (no_) {
    if (!no_text.empty()) {
      no_->SetText(no_text);
      no_->SetFadeVisible(true);
      // Focus goes to yes when it shows, else to no.
      if (yes_text.empty()) no_->SetFocus();
    } else {
      no_->SetFadeVisible(false);
    }
  }
  callback_ = callback;
  // Close re-enables the owner.
  EnableWindow(owner, FALSE);
  // The window still has the size its skin gave before the content was set: it takes the
  // content's size now, so that it is centred at it and shows at it from its first frame.
  AutoSizeRoot();
  CenterWindow();
  ShowWindow(true, true);
}

bool MsgBox::OnClicked(ui::EventArgs* args) {
  // Null args or a null sender give an empty name, which matches no branch, so nothing happens.
  const std::wstring name = args && args->pSender ? args->pSender->GetName() : L"";
  if (name == L"btn_yes")
    End(MB_YES);
  else if (name == L"btn_no" || name == L"closebtn")
    End(MB_NO);
  return true;
}

void MsgBox::Close(UINT code) {
  // The owner is read back from the window itself, so Close works without the HWND that Show was
  // given.
  if (HWND owner = ::GetWindow(GetHWND(), GW_OWNER)) {
    EnableWindow(owner, TRUE);
    SetFocus(owner);
  }
  WindowImplBase::Close(code);
}

void MsgBox::End(MsgBoxRet answer) {
  // Later calls return at once, so yes followed by close answers only once.
  if (answered_) return;
  answered_ = true;
  Close(0);
  MsgboxCallback callback;
  // Swapping clears callback_, so the callback lives on only in the local and the posted task.
  callback.swap(callback_);
  if (!callback) return;
  // The callback runs from the loop, never inside End; with no thread proxy the answer is dropped.
  if (std::shared_ptr<base::MessageLoopProxy> ui_loop = base::ThreadManager::FindThreadProxy())
    ui_loop->PostTask([callback, answer] { callback(answer); });
}

}  // namespace ui_comp
