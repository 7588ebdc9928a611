// The rich edit over the real windowless text services: typing, the Return and Tab rules,
// number-only input and paste, formatted pastes, the maximum length, the prompt, the caret and
// the engine-less fallbacks.
#include <gtest/gtest.h>
#include <windows.h>
#include <richole.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "RecordingContext.h"
#include "RenderTestSupport.h"
#include "ThreadTime.h"
#include "layout/Box.h"
#include "widgets/edit/RichEdit.h"
#include "widgets/edit/TextHost.h"

namespace ui {
namespace {

// Holds the given keys down in this thread's keyboard state for the guard's lifetime.
class HeldKeys {
 public:
  HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    memcpy(state, saved_, sizeof(state));
    for (int key : {VK_CONTROL, VK_SHIFT, VK_TAB}) state[key] = 0;
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

class RichEditTest : public FrameworkStarted {
 protected:
  void SetUp() override {
    FrameworkStarted::SetUp();
    events_.clear();
    changed_lengths_.clear();
    window_ = std::make_unique<RecordingWindow>();
    root_ = new Box();
    edit_ = new RichEdit();
    root_->Add(edit_);
    edit_->AttachAllEvents([this](EventArgs* args) {
      events_.push_back(args->Type);
      if (args->Type == kEventTextChange) changed_lengths_.push_back(edit_->GetText().size());
      return true;
    });
  }
  // Attributes first, then into the window: the engine starts at initialisation.
  void Start(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes) {
    for (const auto& attribute : attributes) edit_->SetAttribute(attribute.first, attribute.second);
    window_->AttachRoot(root_);
    edit_->SetPos(RECT{0, 0, 200, 100});
    ASSERT_NE(edit_->GetHost(), nullptr) << "msftedit.dll text services";
  }
  void TearDown() override {
    if (window_->GetRoot() != root_) delete root_;
    window_.reset();  // deletes an attached root
    FrameworkStarted::TearDown();
  }
  void Send(int type, wchar_t key) {
    EventArgs args;
    args.Type = type;
    args.pSender = edit_;
    args.chKey = key;
    args.wParam = key;
    edit_->HandleMessage(args);
  }
  void Type(const std::wstring& text) {
    for (wchar_t ch : text) Send(kEventChar, ch);
  }
  int Count(int type) const { return static_cast<int>(std::count(events_.begin(), events_.end(), type)); }

  std::unique_ptr<RecordingWindow> window_;
  Box* root_ = nullptr;
  RichEdit* edit_ = nullptr;
  std::vector<int> events_;
  std::vector<size_t> changed_lengths_;  // the text's length at each text-change event
};

TEST_F(RichEditTest, TypingReachesTheEngineAndAnnouncesChanges) {
  Start({{L"text", L"ab"}});
  EXPECT_EQ(edit_->GetText(), L"ab");
  Type(L"cd");  // the caret starts in front of the initial text
  EXPECT_EQ(edit_->GetText(), L"cdab");
  EXPECT_GE(Count(kEventTextChange), 2);
  edit_->SetText(L"new");
  EXPECT_EQ(edit_->GetText(), L"new");
  EXPECT_EQ(edit_->GetUTF8Text(), "new");
  edit_->SetUTF8Text("\xE4\xB8\xAD");
  EXPECT_EQ(edit_->GetText(), L"\x4E2D");
  edit_->SetSelAll();
  EXPECT_EQ(edit_->GetSelText(), L"\x4E2D");
}

TEST_F(RichEditTest, NumberOnlyDropsOtherCharacters) {
  Start({{L"number", L"true"}});
  Type(L"1a2-3");
  EXPECT_EQ(edit_->GetText(), L"123");
}

TEST_F(RichEditTest, ReturnRules) {
  struct Case {
    const wchar_t* multiline;
    const wchar_t* want_return_msg;
    const wchar_t* want_ctrl;
    std::initializer_list<int> held;
    bool sends_return;
  };
  const Case cases[] = {
      {L"false", L"true", L"false", {}, true},
      {L"false", L"true", L"false", {VK_CONTROL}, false},
      {L"false", L"true", L"true", {VK_CONTROL}, true},
      {L"false", L"true", L"true", {}, false},
      {L"false", L"true", L"false", {VK_SHIFT}, false},
      {L"true", L"false", L"false", {}, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Start({{L"multiline", c.multiline},
           {L"wantreturnmsg", c.want_return_msg},
           {L"returnmsgwantctrl", c.want_ctrl}});
    HeldKeys keys(c.held);
    Send(kEventKeyDown, VK_RETURN);
    EXPECT_EQ(Count(kEventReturn), c.sends_return ? 1 : 0)
        << "multiline " << c.multiline << " want " << c.want_return_msg << " ctrl "
        << c.want_ctrl << " held " << c.held.size();
  }
}

TEST_F(RichEditTest, TabHeldSendsTabUnlessTheEditWantsIt) {
  Start({{L"wanttab", L"false"}});
  {
    HeldKeys keys({VK_TAB});
    Send(kEventChar, L'\t');
  }
  EXPECT_EQ(Count(kEventTab), 1);
  EXPECT_EQ(edit_->GetText(), L"");
  edit_->SetAttribute(L"wanttab", L"true");
  {
    HeldKeys keys({VK_TAB});
    Send(kEventChar, L'\t');
  }
  EXPECT_EQ(Count(kEventTab), 1);
  EXPECT_EQ(edit_->GetText(), L"\t");
}

// Puts text and the bytes of another format on the clipboard, as another program would.
void PutClipboard(const std::wstring& text, UINT format, const std::string& bytes) {
  EXPECT_TRUE(RichEdit::SetClipboardText(text));
  EXPECT_TRUE(OpenClipboard(nullptr));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  SetClipboardData(format, block);
  CloseClipboard();
}

// Text and a private format; returns the format.
UINT PutClipboard(const std::wstring& text) {
  const UINT private_format = RegisterClipboardFormatW(L"OrvaneTestFormat");
  PutClipboard(text, private_format, "keep");
  return private_format;
}

TEST_F(RichEditTest, NumberOnlyPastesDigitsAndLeavesTheClipboardAlone) {
  struct Case {
    const wchar_t* clipboard;
    const wchar_t* pasted;
  };
  const Case cases[] = {{L"a1b2", L"12"}, {L"no digits", L""}, {L"3.14", L"314"}, {L"", L""}};
  enum Route { kCtrlV, kShiftInsert, kPasteMessage };
  for (Route route : {kCtrlV, kShiftInsert, kPasteMessage}) {
    for (const Case& c : cases) {
      TearDown();
      SetUp();
      Start({{L"number", L"true"}});
      const UINT private_format = PutClipboard(c.clipboard);
      if (route == kCtrlV) {
        HeldKeys keys({VK_CONTROL});
        Send(kEventKeyDown, L'V');
      } else if (route == kShiftInsert) {
        HeldKeys keys({VK_SHIFT});
        Send(kEventKeyDown, VK_INSERT);
      } else {
        edit_->TxSendMessage(WM_PASTE, 0, 0, nullptr);
      }
      EXPECT_EQ(edit_->GetText(), c.pasted) << route << " " << c.clipboard;
      EXPECT_EQ(RichEdit::GetClipboardText(), c.clipboard) << route;
      EXPECT_TRUE(IsClipboardFormatAvailable(private_format)) << route << " " << c.clipboard;
    }
  }
}

TEST_F(RichEditTest, TextGoingInIsCutAtTheMaximumLength) {
  const size_t limit = 32767;
  const ULONGLONG start = ThreadCpuMs();
  // Single-line, as the noise field: Wine's engine wraps long text in quadratic time.
  Start({{L"autohscroll", L"true"}, {L"multiline", L"false"}});
  edit_->SetText(std::wstring(100000, L'x'));
  EXPECT_EQ(edit_->GetText().size(), limit);
  Type(L"y");  // full: typing inserts nothing
  EXPECT_EQ(edit_->GetText().find(L'y'), std::wstring::npos);

  // A paste replaces the selection and is cut to the room left.
  edit_->SetText(std::wstring(limit - 3, L'x'));
  PutClipboard(std::wstring(10 << 20, L'p'));  // 10 MiB of text
  {
    HeldKeys keys({VK_CONTROL});
    Send(kEventKeyDown, L'V');
  }
  std::wstring text = edit_->GetText();
  EXPECT_EQ(text.size(), limit);
  EXPECT_EQ(text.substr(text.size() - 3), L"ppp");
  edit_->SetSelAll();
  edit_->TxSendMessage(WM_PASTE, 0, 0, nullptr);
  text = edit_->GetText();
  EXPECT_EQ(text.size(), limit);
  EXPECT_EQ(text.find(L'x'), std::wstring::npos);

  // A number-only edit cuts the digits it pastes.
  TearDown();
  SetUp();
  Start({{L"autohscroll", L"true"}, {L"multiline", L"false"}, {L"number", L"true"}});
  edit_->SetText(std::wstring(limit - 2, L'1'));
  PutClipboard(L"a9b8c7");
  edit_->TxSendMessage(WM_PASTE, 0, 0, nullptr);
  text = edit_->GetText();
  EXPECT_EQ(text.size(), limit);
  EXPECT_EQ(text.substr(text.size() - 3), L"198");
  EXPECT_LT(ThreadCpuMs() - start, 30000u) << "ms of processor time for all of the above";
}

// Puts formatted text (RTF) and its plain form on the clipboard.
void PutFormatted(const std::string& rtf, const std::wstring& plain) {
  PutClipboard(plain, RegisterClipboardFormatW(CF_RTF), rtf + '\0');
}

TEST_F(RichEditTest, RichPasteKeepsItsFormattingPlainPasteDoesNot) {
  for (const wchar_t* rich : {L"true", L"false"}) {
    SCOPED_TRACE(testing::Message() << "rich " << rich);
    TearDown();
    SetUp();
    Start({{L"rich", rich}, {L"autohscroll", L"true"}, {L"multiline", L"false"}});
    PutFormatted("{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}\\f0 plain \\b bold\\b0  end}", L"plain bold end");
    {
      HeldKeys keys({VK_CONTROL});
      Send(kEventKeyDown, L'V');
    }
    EXPECT_EQ(edit_->GetText(), L"plain bold end");
    CHARRANGE inside_bold = {7, 8};
    edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&inside_bold), nullptr);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    edit_->TxSendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format), nullptr);
    EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, rich == std::wstring(L"true"));
  }
}

// A rich edit gives every paste to the engine, which keeps its formatting; what the engine
// takes past the maximum length is cut between characters. One undo gives back the text before
// the paste, never the text past the limit, and a redo the cut paste; each announces one change
// with the text as it ends.
TEST_F(RichEditTest, RichPasteIsCutAtTheMaximumLengthAndUndoneInOneStep) {
  const int limit = 32767;
  const std::wstring nearly_full(limit - 3, L'x');
  struct Case {
    const char* name;
    std::wstring text;
    CHARRANGE selection;
    std::string body;  // formatted bold
    std::wstring plain;
    std::wstring expected;
  };
  const Case cases[] = {
      {"longer than the room", nearly_full, {-1, -1}, "abcdefgh", L"abcdefgh", nearly_full + L"abc"},
      // The cut would split the pair: it goes whole.
      {"a pair at the cut", nearly_full, {-1, -1}, "ab\\u-10179?\\u-8704?cd", L"ab\xD83D\xDE00" L"cd",
       nearly_full + L"ab"},
      {"over a selection inside", nearly_full, {100, 200}, std::string(4096, 'r'),
       std::wstring(4096, L'r'),
       nearly_full.substr(0, 100) + std::wstring(103, L'r') + nearly_full.substr(200)},
      {"over everything", L"hello", {0, -1}, std::string(limit + 100, 'a'),
       std::wstring(limit + 100, L'a'), std::wstring(limit, L'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start({{L"rich", L"true"}, {L"autohscroll", L"true"}, {L"multiline", L"false"}});
    edit_->SetText(c.text);
    edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&c.selection), nullptr);
    PutFormatted("{\\rtf1\\ansi \\b " + c.body + "\\b0}", c.plain);
    changed_lengths_.clear();
    {
      HeldKeys keys({VK_CONTROL});
      Send(kEventKeyDown, L'V');
    }
    EXPECT_EQ(edit_->GetText(), c.expected);
    // One change, announced with the text as it ends.
    EXPECT_EQ(changed_lengths_, std::vector<size_t>{c.expected.size()});
    const LONG first = c.selection.cpMin < 0 ? static_cast<LONG>(c.text.size()) : c.selection.cpMin;
    CHARRANGE pasted = {first, first + 1};
    edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&pasted), nullptr);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    edit_->TxSendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format), nullptr);
    EXPECT_NE(format.dwEffects & CFE_BOLD, 0u);
    struct Step {
      int key;  // with Ctrl; 0: the message
      UINT message;
      const std::wstring& text;
    };
    for (const Step& step : {Step{'Z', 0, c.text}, Step{'Y', 0, c.expected},
                             Step{0, EM_UNDO, c.text}, Step{0, EM_REDO, c.expected}}) {
      changed_lengths_.clear();
      if (step.key) {
        HeldKeys keys({VK_CONTROL});
        Send(kEventKeyDown, static_cast<wchar_t>(step.key));
      } else {
        edit_->TxSendMessage(step.message, 0, 0, nullptr);
      }
      EXPECT_EQ(edit_->GetText(), step.text) << "after " << (step.key ? step.key : step.message);
      EXPECT_EQ(changed_lengths_, std::vector<size_t>{step.text.size()});
    }
  }
}

// With room in the engine's history for one step only, the paste leaves it at its cut: an undo
// then keeps the cut text.
TEST_F(RichEditTest, AnUndoNeverBringsBackTextPastTheLimit) {
  const std::wstring nearly_full(32767 - 3, L'x');
  Start({{L"rich", L"true"}, {L"autohscroll", L"true"}, {L"multiline", L"false"}});
  edit_->SetText(nearly_full);
  edit_->TxSendMessage(EM_SETUNDOLIMIT, 1, 0, nullptr);
  CHARRANGE end = {-1, -1};
  edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end), nullptr);
  PutFormatted("{\\rtf1\\ansi abcdefgh}", L"abcdefgh");
  edit_->TxSendMessage(WM_PASTE, 0, 0, nullptr);
  edit_->TxSendMessage(EM_UNDO, 0, 0, nullptr);
  EXPECT_EQ(edit_->GetText(), nearly_full + L"abc");
  // Nothing left that an undo could step to.
  LRESULT can_undo = 1;
  edit_->TxSendMessage(EM_CANUNDO, 0, 0, &can_undo);
  EXPECT_EQ(can_undo, 0);
}

// Lines of 64 characters: Wine's engine takes some 40 s to lay out a table after one line of
// 32,762.
std::wstring ShortLines(size_t length) {
  std::wstring text;
  while (text.size() < length) text += text.size() % 64 == 63 ? L'\r' : L'x';
  return text;
}

std::string TableRtf(int rows) {
  std::string table;
  for (int row = 0; row < rows; ++row)
    table += "\\trowd\\cellx1000\\cellx2000\\intbl abc\\cell def\\cell\\row ";
  return "{\\rtf1\\ansi " + table + "}";
}

// Wine's engine removes no part of a table: a table pasted past the maximum length is taken
// back whole, with nothing to redo, no change announced and the history before it kept.
TEST_F(RichEditTest, ATablePastedPastTheLimitIsTakenBackWhole) {
  const std::wstring before = ShortLines(32767 - 5);
  for (int rows : {1, 20}) {
    SCOPED_TRACE(testing::Message() << rows << " rows");
    TearDown();
    SetUp();
    Start({{L"rich", L"true"}});
    edit_->SetText(before);
    CHARRANGE end = {-1, -1};
    edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end), nullptr);
    Type(L"q");
    PutFormatted(TableRtf(rows), L"abc def");
    changed_lengths_.clear();
    for (int key : {'V', 'Y'}) {
      HeldKeys keys({VK_CONTROL});
      Send(kEventKeyDown, static_cast<wchar_t>(key));
      const std::wstring text = edit_->GetText();
      EXPECT_TRUE(text == before + L"q") << text.size() << " characters after Ctrl+"
                                         << static_cast<char>(key);
    }
    EXPECT_EQ(changed_lengths_.size(), 0u);
    LRESULT can_redo = 1;
    edit_->TxSendMessage(EM_CANREDO, 0, 0, &can_redo);
    EXPECT_EQ(can_redo, 0);
    edit_->TxSendMessage(EM_UNDO, 0, 0, nullptr);  // the typed letter's
    EXPECT_TRUE(edit_->GetText() == before);
  }
}

// Letters pasted into a cell are cut within it as other letters are, and undo and redo step
// over them and over the table's own paste.
TEST_F(RichEditTest, LettersPastedIntoATableCellAreCutWithinIt) {
  const int limit = 32767;
  Start({{L"rich", L"true"}});
  edit_->SetText(ShortLines(limit - 200));
  CHARRANGE end = {-1, -1};
  edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end), nullptr);
  const std::wstring before_table = edit_->GetText();
  PutFormatted(TableRtf(1), L"abc def");
  edit_->TxSendMessage(WM_PASTE, 0, 0, nullptr);
  const std::wstring with_table = edit_->GetText();
  ASSERT_GT(with_table.size(), before_table.size());
  ASSERT_LT(with_table.size(), static_cast<size_t>(limit));
  ASSERT_GT(with_table.size() + 300, static_cast<size_t>(limit));
  const size_t cell = with_table.find(L"def", before_table.size());
  ASSERT_NE(cell, std::wstring::npos);
  CHARRANGE in_cell = {static_cast<LONG>(cell + 1), static_cast<LONG>(cell + 1)};
  edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&in_cell), nullptr);
  PutFormatted("{\\rtf1\\ansi " + std::string(300, 'l') + "}", std::wstring(300, L'l'));
  {
    HeldKeys keys({VK_CONTROL});
    Send(kEventKeyDown, L'V');
  }
  const std::wstring cut = edit_->GetText();
  const size_t room = limit - with_table.size();
  EXPECT_EQ(cut.size(), static_cast<size_t>(limit));
  EXPECT_TRUE(cut == with_table.substr(0, cell + 1) + std::wstring(room, L'l') +
                         with_table.substr(cell + 1));
  struct Step {
    UINT message;
    const std::wstring& text;
  };
  for (const Step& step : {Step{EM_UNDO, with_table}, Step{EM_UNDO, before_table},
                           Step{EM_REDO, with_table}, Step{EM_REDO, cut}}) {
    edit_->TxSendMessage(step.message, 0, 0, nullptr);
    const std::wstring text = edit_->GetText();
    EXPECT_TRUE(text == step.text) << text.size() << " characters, not " << step.text.size();
  }
}

// A small formatted text "ab", a picture, "cdefgh".
std::string PictureRtf() {
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dc, 0, 0, 10, 10);
  HENHMETAFILE picture = CloseEnhMetaFile(dc);
  std::vector<BYTE> bytes(GetEnhMetaFileBits(picture, 0, nullptr));
  GetEnhMetaFileBits(picture, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(picture);
  std::string hex;
  for (BYTE byte : bytes) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 15];
  }
  return "{\\rtf1\\ansi ab{\\pict\\emfblip\\picw100\\pich100 " + hex + "}cdefgh}";
}

int ObjectCount(RichEdit* edit) {
  IRichEditOle* ole = nullptr;
  edit->TxSendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole), nullptr);
  if (!ole) return -1;
  const int count = ole->GetObjectCount();
  ole->Release();
  return count;
}

// Wine's engine ends the program when its history puts back an embedded picture it removed,
// so each case runs in a child process, where such an end fails the test. A paste whose excess
// holds the picture is taken back whole; one whose excess is text is cut; the paste of a
// picture undone is not redone; a change that removes a picture is undone and redone from the
// text as it was, picture and all.
TEST_F(RichEditTest, PastedPicturesSurviveCutsUndoAndRedo) {
  const int limit = 32767;
  struct Case {
    const char* name;
    int room;
    // V, Z, Y: with Ctrl; U: EM_UNDO; S: select all; P: select the picture; D: Delete;
    // K: type 'k'; T: SetText ("t").
    const char* keys;
    // After each key: the text's length less its length before the first, the objects in it.
    std::vector<std::pair<int, int>> after;
  };
  const Case cases[] = {
      {"the picture past the limit", 2, "VZY", {{0, 0}, {0, 0}, {0, 0}}},
      {"text past the limit", 4, "VZY", {{4, 1}, {0, 0}, {0, 0}}},
      {"the picture deleted", 100, "VPDZY", {{9, 1}, {9, 1}, {8, 0}, {9, 1}, {8, 0}}},
      {"a picture pasted over all", limit - 3, "VSVZY", {{9, 1}, {9, 1}, {6, 1}, {9, 1}, {6, 1}}},
      {"a picture pasted over another", 100, "VPVZY",
       {{9, 1}, {9, 1}, {17, 1}, {9, 1}, {17, 1}}},
      {"a picture pasted over another, EM_UNDO", 100, "VPVU", {{9, 1}, {9, 1}, {17, 1}, {9, 1}}},
      // Past the limit, the second picture with it: taken back, the first one kept.
      {"a picture pasted over another past the limit", 10, "VPVZ",
       {{9, 1}, {9, 1}, {9, 1}, {9, 1}}},
      {"a letter typed over a picture", limit - 3, "VSKZY",
       {{9, 1}, {9, 1}, {-2, 0}, {9, 1}, {-2, 0}}},
      // Text set by the program is not undone.
      {"a text set after a letter typed over a picture", limit - 3, "VSKTZ",
       {{9, 1}, {9, 1}, {-2, 0}, {-2, 0}, {-2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the child: the lengths on stderr, and 42 when all is right.
    const auto run_keys = [&] {
      Start({{L"rich", L"true"}, {L"autohscroll", L"true"}, {L"multiline", L"false"}});
      const std::wstring before(limit - c.room, L'x');
      edit_->SetText(before);
      CHARRANGE end = {-1, -1};
      edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end), nullptr);
      PutFormatted(PictureRtf(), L"ab cdefgh");
      std::vector<std::pair<int, int>> after;
      for (const char* key = c.keys; *key; ++key) {
        if (*key == 'S') {
          edit_->SetSelAll();
        } else if (*key == 'P') {
          const LONG at = static_cast<LONG>(before.size()) + 2;
          CHARRANGE picture = {at, at + 1};
          edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&picture), nullptr);
        } else if (*key == 'D') {
          Send(kEventKeyDown, VK_DELETE);
        } else if (*key == 'K') {
          Type(L"k");
        } else if (*key == 'T') {
          edit_->SetText(L"t");
        } else if (*key == 'U') {
          edit_->TxSendMessage(EM_UNDO, 0, 0, nullptr);
        } else {
          HeldKeys keys({VK_CONTROL});
          Send(kEventKeyDown, static_cast<wchar_t>(*key));
        }
        after.emplace_back(static_cast<int>(edit_->GetText().size() - before.size()),
                           ObjectCount(edit_));
        std::fprintf(stderr, "after %c: %+d, %d objects\n", *key, after.back().first,
                     after.back().second);
      }
      std::_Exit(after == c.after ? 42 : 1);
    };
    EXPECT_EXIT(run_keys(), testing::ExitedWithCode(42), "");
  }
}

TEST_F(RichEditTest, ASurrogatePairTypedOneShortOfTheLimitGoesInWholeOrNotAtAll) {
  const size_t limit = 32767;
  Start({{L"rich", L"true"}, {L"autohscroll", L"true"}, {L"multiline", L"false"}});
  edit_->SetText(std::wstring(limit - 3, L'x'));
  CHARRANGE end = {-1, -1};
  edit_->TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end), nullptr);
  Type(L"\xD83D\xDE00");  // fits
  Type(L"\xD83D\xDE01");  // one unit of room left: neither half
  Type(L"y");
  const std::wstring text = edit_->GetText();
  EXPECT_EQ(text.size(), limit);
  EXPECT_EQ(text.substr(text.size() - 3), L"\xD83D\xDE00y");
}

TEST_F(RichEditTest, PromptOnlyWhileEmptyWithTextAndColour) {
  GlobalManager::AddTextColor(L"grey", L"#FF808080");
  struct Case {
    const wchar_t* text;
    const wchar_t* prompt;
    const wchar_t* color;
    bool drawn;
  };
  const Case cases[] = {{L"", L"type here", L"grey", true},
                        {L"x", L"type here", L"grey", false},
                        {L"", L"type here", L"", false},
                        {L"", L"", L"grey", false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Start({{L"text", c.text}, {L"prompttext", c.prompt}, {L"promptcolor", c.color},
           {L"promptmode", L"whatever"}});
    RecordingContext context;
    edit_->PaintStatusImage(&context);
    const std::wstring expected = L"Text 0,0,200,100 type here FF808080 style 100 alpha 255";
    const bool drawn = std::find(context.calls.begin(), context.calls.end(), expected) !=
                       context.calls.end();
    EXPECT_EQ(drawn, c.drawn) << c.text << "|" << c.prompt << "|" << c.color;
  }
}

TEST_F(RichEditTest, CaretShowsOnFocusAtTheEnginePosition) {
  Start({{L"text", L"abc"}});
  Send(kEventInternalSetFocus, 0);
  EXPECT_TRUE(edit_->IsCaretVisible());
  edit_->SetCaretSize(2, 16);
  edit_->SetCaretPos(30, 4);
  RecordingContext context;
  edit_->PaintChild(&context, RECT{0, 0, 200, 100});
  ASSERT_FALSE(context.calls.empty());
  EXPECT_EQ(context.calls.front(), L"Line 30,4,30,20 width 2");
  Send(kEventInternalKillFocus, 0);
  EXPECT_FALSE(edit_->IsCaretVisible());
  RecordingContext after;
  edit_->PaintChild(&after, RECT{0, 0, 200, 100});
  for (const std::wstring& call : after.calls) EXPECT_NE(call.rfind(L"Line", 0), 0u) << call;
}

TEST_F(RichEditTest, AlignmentNeverMovesTextAboveTheTop) {
  Start({{L"align", L"bottom"}, {L"text", L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"}});
  edit_->SetPos(RECT{0, 0, 200, 20});
  const RECT aligned = edit_->GetHost()->GetAlignedClientRect();
  EXPECT_EQ(aligned.top, 0);
  edit_->SetText(L"1");
  edit_->SetPos(RECT{0, 0, 200, 100});
  EXPECT_GT(edit_->GetHost()->GetAlignedClientRect().top, 50);
}

TEST_F(RichEditTest, NaturalSizeAndDrawing) {
  GlobalManager::AddFont(L"body", L"Arial", 16, false, false, false, true);
  GlobalManager::AddTextColor(L"white", L"#FFFFFFFF");
  // White on the cleared (black) surface: the edit's background is transparent.
  Start({{L"font", L"body"}, {L"normaltextcolor", L"white"}, {L"text", L"one"}});
  const int one_line = edit_->GetNaturalSize(200).cy;
  EXPECT_GT(one_line, 0);
  edit_->SetText(L"one\ntwo\nthree");
  EXPECT_GT(edit_->GetNaturalSize(200).cy, 2 * one_line);
  auto surface = Surface(200, 100);
  edit_->Paint(surface.get(), RECT{0, 0, 200, 100});
  int inked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (Rgb(PixelAt(surface.get(), x, y)) != 0) ++inked;
  EXPECT_GT(inked, 20);  // the engine drew the text
}

TEST(RichEditWithoutEngine, MessagesAnswerOneAndWriteZero) {
  RichEdit edit;
  LRESULT result = 77;
  EXPECT_EQ(edit.TxSendMessage(WM_GETTEXTLENGTH, 0, 0, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(edit.GetText(), L"");
  EXPECT_EQ(edit.GetNaturalSize(-5).cx, 0);
  EXPECT_EQ(edit.GetNaturalSize(40).cx, 40);
}

}  // namespace
}  // namespace ui
