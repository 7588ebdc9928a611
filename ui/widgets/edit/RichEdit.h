// The framework's text-entry control: a scrollable box hosting the system's windowless
// rich-edit engine, fed with the window's mouse, keyboard, focus and timer traffic. It draws
// its own caret, prompt text and focus image.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/Image.h"
#include "layout/ScrollableBox.h"

namespace ui {

class CTxtWinHost;

class RichEdit : public ScrollableBox {
 public:
  // Supplies the natural size for a width; returns false to let the engine measure.
  using NaturalSizeFunction = std::function<bool(int width, SIZE& size)>;

  RichEdit();
  ~RichEdit() override;

  // Control / box.
  void DoInit() override;
  SIZE EstimateSize(SIZE available) override;
  void SetPos(RECT rect) override;
  void SetEnabled(bool enabled) override;
  bool AcceptsTabFocus() const override { return IsEnabled(); }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void Paint(IRenderContext* context, const RECT& dirty) override;
  void PaintChild(IRenderContext* context, const RECT& dirty) override;
  void ClearImageCache() override;
  void HandleMessage(EventArgs& args) override;
  void PaintStatusImage(IRenderContext* context) override;
  void SetScrollPos(SIZE pos) override;
  void PageUp();
  void PageDown();
  void HomeUp();
  void PageLeft();
  void PageRight();
  void HomeLeft();
  void EndRight();

  virtual void SetTextColor(const std::wstring& color);
  virtual std::string GetUTF8Text();
  virtual void SetUTF8Text(const std::string& text);
  // Forwards to the engine, pastes, undo and redo through this control's own handling;
  // without an engine returns 1 and `result` is 0.
  virtual HRESULT TxSendMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual void OnTxNotify(DWORD code, void* data);
  virtual void OnTextChange();

  std::wstring GetText();
  void SetText(const std::wstring& text);
  std::wstring GetSelText();
  LRESULT SetSelAll();
  LRESULT SetSelNone();
  SIZE GetNaturalSize(int width);
  void SetNaturalSizeFunction(const NaturalSizeFunction& function) { natural_size_ = function; }
  void SetPromptText(const std::wstring& text);
  void SetPromptTextId(const std::wstring& id);
  std::wstring GetPromptText() const;
  void SetFocusedImage(const std::wstring& image);
  void SetFont(const std::wstring& font_id);
  std::wstring GetFont() const { return font_id_; }

  // Called by the host.
  void SetTimer(UINT id, UINT interval_ms);
  void KillTimer(UINT id);
  void ShowCaret(bool show);
  void SetCaretPos(int x, int y);
  void SetCaretSize(int width, int height);
  bool IsCaretVisible() const { return caret_visible_; }
  POINT GetCaretPos() const { return POINT{caret_x_, caret_y_}; }
  bool HitTestLink(POINT point, std::wstring* link);

  static std::wstring GetClipboardText();
  static bool SetClipboardText(const std::wstring& text);

  bool IsReadOnly() const { return read_only_; }
  bool IsNumberOnly() const { return number_only_; }
  bool IsRich() const { return rich_; }
  bool IsWantTab() const { return want_tab_; }
  LONG GetStyle() const { return style_; }
  int GetVerticalAlign() const { return vertical_align_; }
  int GetMaxLength() const { return max_length_; }
  CTxtWinHost* GetHost() const { return host_; }
  std::wstring GetCurrentTextColor() const { return text_color_; }

 protected:
  void OnKeyDown(EventArgs& args);
  void OnChar(EventArgs& args);
  // WM_PASTE (Ctrl+V, Shift+Insert): a rich edit gives the paste to the engine; otherwise the
  // clipboard's text (its digits in a number-only edit) goes in, cut at the maximum length;
  // one text-change event.
  void Paste();
  // Runs `edit` with the engine's change notices held: one text-change event at the end, when
  // the engine reported any.
  void AsOneChange(const std::function<void()>& edit);
  // The engine's own paste, with what it takes past the maximum length removed again; a paste
  // that cannot be cut so is taken back whole.
  void PasteThroughEngine();
  // Whether the engine can remove the text from `first` to `end`, and bring it back by undo,
  // safely: it holds no embedded object, and within a table no mark of a cell or row.
  bool CanCut(LONG first, LONG end);
  // Back to `before`, the text as it was before the paste, by the paste's undo: the history
  // before it stays, the paste is never redone. A paste that replaced an embedded object goes
  // by the text kept before it instead, with an empty history.
  void TakeBackPaste(const std::wstring& before);
  // EM_UNDO / WM_UNDO (Ctrl+Z) or EM_REDO (Ctrl+Y) in the engine, taking a paste and its cut
  // as one step, with one text-change event; returns the engine's answer to the first. Past
  // the engine's history, the step kept by ForgetRemovedObjects.
  LRESULT StepHistory(UINT message);
  bool CanStepHistory(UINT message);
  // Wine's engine ends the program when its history puts back an embedded object it removed.
  // After a change that removed one (`message` the outermost message that made it): an undo's
  // insertion is never redone; any other change empties the history and keeps one step of its
  // own, the text before the change (with its objects, as RTF), unless the engine could not
  // have undone that change (`SetText`).
  void ForgetRemovedObjects(UINT message, WPARAM wparam);
  struct EmbeddedObject {
    LONG cp;
    IUnknown* id;  // its OLE object, while it is in the text
  };
  struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
  };
  std::vector<EmbeddedObject> Objects();
  bool RemovedObjects();
  // The objects now in the text, and while there are any the text as RTF.
  void RememberObjects();
  // The whole text as RTF.
  std::string StreamOut();
  // Puts `rtf` in place of the text, with an empty history.
  void Restore(const std::string& rtf);
  // Straight to the engine, past this control's handling of pastes and undo; 0 without one.
  LRESULT SendToEngine(UINT message, WPARAM wparam, LPARAM lparam);
  bool IsPasteKey(WPARAM key) const;
  // The engine does not hold to the maximum length: text going in is cut here.
  int TextLength();
  int RoomForInsert();
  void InsertWithinLimit(const std::wstring& text);
  void ForwardMouse(UINT message, const EventArgs& args);
  void InPlaceActivate();
  void PaintCaret(IRenderContext* context);
  void PaintPromptText(IRenderContext* context);
  void SetStyleBit(LONG bit, bool on) { style_ = on ? (style_ | bit) : (style_ & ~bit); }
  void OnScrollBarAttribute(bool vertical, const std::wstring& value);
  void ImeStartComposition();
  // The client rectangle of the engine: the control less padding and shown bars.
  RECT EngineClientRect() const;

  CTxtWinHost* host_ = nullptr;
  bool content_taller_ = false;
  bool want_tab_ = true;
  bool want_return_msg_ = false;
  bool return_msg_want_ctrl_ = false;
  bool rich_ = false;
  bool read_only_ = false;
  bool password_ = false;
  bool number_only_ = false;
  bool inited_ = false;
  bool prompt_mode_ = false;
  bool first_click_done_ = false;
  bool clear_sel_on_kill_focus_ = true;
  bool select_all_on_first_click_ = false;
  bool hide_caret_read_only_ = false;
  bool caret_visible_ = false;
  bool composing_ = false;
  bool high_surrogate_dropped_ = false;  // the typed pair's low half must follow it
  bool holding_changes_ = false;         // AsOneChange runs
  bool change_held_ = false;             // the engine reported a change meanwhile
  bool changed_since_count_ = false;     // objects_ may be out of date
  int depth_ = 0;                        // TxSendMessage calls running
  int redo_barrier_ = -1;                // redo steps left before one never to redo; -1: none
  // The embedded objects in the text at the last change, held: while they are remembered, no
  // object made since has the address of one removed since, whatever the engine keeps.
  std::vector<std::unique_ptr<IUnknown, Releaser>> objects_;
  std::string snapshot_;                 // the text as RTF after the last change, with objects
  struct KeptStep {
    std::string before;
    std::string after;  // once undone
    bool undone = false;
  };
  std::optional<KeptStep> kept_;  // below the engine's history
  int caret_x_ = 0;
  int caret_y_ = 0;
  int caret_width_ = 0;
  int caret_height_ = 0;
  std::wstring font_id_;
  int max_length_ = 32767;
  LONG style_ = ES_MULTILINE;
  int vertical_align_ = 0;
  std::wstring text_color_;
  std::wstring normal_text_color_;
  std::wstring disabled_text_color_;
  std::wstring prompt_color_;
  std::wstring caret_color_;
  std::wstring text_;
  std::wstring prompt_text_;
  std::wstring prompt_text_id_;
  base::WeakCallbackFlag caret_timer_;
  NaturalSizeFunction natural_size_;
  std::map<UINT, base::WeakCallbackFlag> timers_;
  struct Link {
    int first;
    int end;
    std::wstring text;
  };
  std::list<Link> links_;
  Image focused_image_;
};

}  // namespace ui
