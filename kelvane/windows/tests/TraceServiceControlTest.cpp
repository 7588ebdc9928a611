/*
 * Tests CTraceServiceControl, a rich edit console that shows trace lines and copies them into a
 * log file: each level's colour and letter, the level filter, a new file on a new day, lines from
 * other threads, link runs, the reset after a length limit, saving, and the context menu and
 * commands. The fixture subclasses a RichEdit20W window, gives it a clock returning now_ so stamps
 * and file names are fixed, and sets the prefix that starts each log file name. OpenLog puts files
 * in a Log folder under the TempFolder. Expected file bytes are built with LogLine.
 */
#include "TraceServiceControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TraceMessage.h"
#include "TraceTestSupport.h"
#include "mfc/AfxFileDialog.h"

namespace {

// The stamp the fixture's clock yields; the console puts it before every line.
const wchar_t kStamp[] = L"【 2026-12-09 09:36:12 】";
// As in the trace dialog's template: no word wrap.
constexpr DWORD kConsoleStyle = WS_POPUP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL;

class TraceConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxInitRichEdit2());
    HWND edit = CreateWindowExW(0, L"RichEdit20W", L"", kConsoleStyle, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(console_.SubclassWindow(edit));
    // Reads now_ on each call, so a test can move the time between traces.
    console_.SetClock([this] { return now_; });
    console_.SetPrefix(L"ORVANE");
  }
  void TearDown() override {
    // Clears the global console first so no trace is sent to a window about to go, then closes the
    // log file and removes the dialog hook, so later tests see neither.
    SetTraceConsoleWindow(nullptr);
    console_.OpenLog(false, nullptr);
    console_.DestroyWindow();
    CFileDialog::SetModalHook(nullptr);
  }

  std::wstring LogPath(const wchar_t* name) const { return folder_.path() + L"\\Log\\" + name; }
  std::wstring Text() const { return RichText(console_.m_hWnd); }

  TempFolder folder_;
  SYSTEMTIME now_ = MakeTime(2026, 12, 9, 9, 36, 12);
  CTraceServiceControl console_;
};

TEST_F(TraceConsoleTest, LineFromAnotherThreadReachesConsoleAndLogFile) {
  ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
  // The file is named after the prefix and the clock's time, with hyphens in place of colons.
  const std::wstring logPath = LogPath(L"ORVANE_2026-12-09 09-36-12.txt");
  EXPECT_EQ(std::wstring(console_.LogFilePath()), logPath);
  SetTraceConsoleWindow(console_.m_hWnd);

  // The thread is joined before pumping, so the line shows only once this thread's messages are
  // handled.
  std::thread([] {
    EXPECT_TRUE(TraceMessage(kTraceError, L"CISRProcessor Configure fail %s", L"错误"));
  }).join();
  ASSERT_TRUE(PumpUntil([this] { return !Text().empty(); }));

  const std::wstring line = std::wstring(kStamp) + L"CISRProcessor Configure fail 错误";
  // The rich edit keeps a line break as a single CR.
  EXPECT_EQ(Text(), line + L"\r");
  EXPECT_EQ(FormatAt(console_.m_hWnd, 0).crTextColor, RGB(255, 0, 0));
  // An error line is red from its first character through its last.
  EXPECT_EQ(FormatAt(console_.m_hWnd, static_cast<long>(line.size()) - 1).crTextColor,
            RGB(255, 0, 0));
  EXPECT_EQ(ReadBytes(logPath),
            LogLine(kStamp, 'E', L"CISRProcessor Configure fail 错误"));
}

TEST_F(TraceConsoleTest, EachLevelHasItsColourAndLetter) {
  ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
  const struct {
    int level;
    char letter;
    COLORREF color;
  } looks[] = {{0, 'I', 0x8CFFFF}, {1, 'N', 0x00FF00}, {2, 'W', 0xFF00FF},
               {3, 'E', 0x0000FF}, {4, 'D', 0xFFFF00}, {-2, 'U', 0x000000}};
  std::string expectedLog;
  for (const auto& look : looks) {
    const long start = console_.GetTextLength();
    console_.Trace(L"x", look.level);
    EXPECT_EQ(FormatAt(console_.m_hWnd, start).crTextColor, look.color) << look.level;
    expectedLog += LogLine(kStamp, look.letter, L"x");
  }
  EXPECT_EQ(ReadBytes(console_.LogFilePath().GetString()), expectedLog);
}

TEST_F(TraceConsoleTest, FilterDropsHigherLevelsFromConsoleAndFile) {
  // Default filter 4; level 5 is traced in each pass and never kept.
  EXPECT_EQ(console_.GetFilter(), 4);
  for (int filter = -1; filter <= 4; ++filter) {
    console_.SetFilter(filter);
    ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
    console_.SetWindowText(L"");
    for (int level = -2; level <= 4; ++level) console_.Trace(L"line", level);
    console_.Trace(L"line", 5);

    std::string expectedLog;
    std::wstring expectedText;
    // Levels -2 up to the filter are kept; with filter 1 that is -2, -1, 0, 1, lettered U, U, I, N
    // by "UUINWED"[level + 2]. A filter below 0 keeps nothing.
    for (int level = -2; filter >= 0 && level <= filter; ++level) {
      expectedLog += LogLine(kStamp, "UUINWED"[level + 2], L"line");
      expectedText += std::wstring(kStamp) + L"line\r";
    }
    EXPECT_EQ(Text(), expectedText) << "filter " << filter;
    EXPECT_EQ(ReadBytes(console_.LogFilePath().GetString()), expectedLog) << "filter " << filter;
    // Closes the file before its folder is removed, so the next pass opens a fresh one of the same
    // name.
    ASSERT_TRUE(console_.OpenLog(false, nullptr));
    std::filesystem::remove_all(folder_.path() + L"\\Log");
  }
}

TEST_F(TraceConsoleTest, NewDayOpensNewFileInTheSettingsLogFolder) {
  now_ = MakeTime(2026, 12, 9, 23, 59, 58);
  ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
  console_.Trace(L"before midnight", 1);
  now_ = MakeTime(2026, 12, 9, 23, 59, 59);
  console_.Trace(L"same day", 1);
  now_ = MakeTime(2026, 12, 10, 0, 0, 1);
  console_.Trace(L"after midnight", 1);

  // The second file is named after the time of the first line of the new day, not after midnight.
  const std::wstring firstPath = LogPath(L"ORVANE_2026-12-09 23-59-58.txt");
  const std::wstring secondPath = LogPath(L"ORVANE_2026-12-10 00-00-01.txt");
  EXPECT_EQ(std::wstring(console_.LogFilePath()), secondPath);
  EXPECT_EQ(ReadBytes(firstPath), LogLine(L"【 2026-12-09 23:59:58 】", 'N', L"before midnight") +
                                      LogLine(L"【 2026-12-09 23:59:59 】", 'N', L"same day"));
  EXPECT_EQ(ReadBytes(secondPath), LogLine(L"【 2026-12-10 00:00:01 】", 'N', L"after midnight"));
  // A relative path is checked too: no log lands in the current directory.
  EXPECT_FALSE(std::filesystem::exists(L"Log\\ORVANE_2026-12-10 00-00-01.txt"))
      << "nothing goes to the current directory";
}

TEST_F(TraceConsoleTest, WithoutLogFolderTheConsoleStillWorks) {
  const std::wstring notAFolder = folder_.File(L"plain-file");
  WriteBytes(notAFolder, "x");
  // OpenLog fails on a plain file, but Trace still succeeds and the console shows the line.
  EXPECT_FALSE(console_.OpenLog(true, notAFolder.c_str()));
  EXPECT_TRUE(console_.Trace(L"console only", 0));
  EXPECT_EQ(Text(), std::wstring(kStamp) + L"console only\r");
}

TEST_F(TraceConsoleTest, CharactersGbkLacksDoNotStopTheLog) {
  ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
  console_.Trace(L"smile \U0001F600 end", 0);
  console_.Trace(L"next", 0);
  // The emoji is two UTF-16 units and reaches the file as two question marks; the line after it is
  // still written.
  EXPECT_EQ(ReadBytes(console_.LogFilePath().GetString()),
            LogLine(kStamp, 'I', L"smile ?? end") + LogLine(kStamp, 'I', L"next"));
}

TEST_F(TraceConsoleTest, LinesGoToTheEndWhereverTheCaretIs) {
  console_.Trace(L"first", 0);
  // A selection at the start does not change where the next line is put.
  console_.SetSel(0, 3);
  console_.Trace(L"second", 0);
  EXPECT_EQ(Text(), std::wstring(kStamp) + L"first\r" + kStamp + L"second\r");
}

// Lines wider than the console, more than it shows: each new one is in view from its start.
TEST_F(TraceConsoleTest, EachNewLineShowsFromItsStart) {
  // Shown so EM_POSFROMCHAR gives real positions; 30 lines of over 200 characters overflow 400 by
  // 300 both ways.
  console_.ShowWindow(SW_SHOWNOACTIVATE);
  CRect client;
  console_.GetClientRect(client);
  const std::wstring text = L"CIMEService::OnQueueMessage " + std::wstring(200, L'x');
  for (int line = 1; line <= 30; ++line) {
    console_.Trace(text.c_str(), kTraceInfo);
    PumpUntil([] { return true; });  // the scroll the line posted
    const std::wstring all = Text();
    // Total length minus the text, its CR and the stamp is the index where the last line begins.
    const long start = static_cast<long>(all.size() - text.size() - 1 - wcslen(kStamp));
    POINTL at{};
    console_.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), start);
    // x within 10 pixels of the left means the console scrolled back to the line's start; y inside
    // the client means it scrolled down to it.
    EXPECT_TRUE(at.x >= 0 && at.x < 10 && at.y >= 0 && at.y < client.bottom)
        << "line " << line << " starts at " << at.x << "," << at.y;
  }
}

TEST_F(TraceConsoleTest, AddressesBecomeLinkRuns) {
  console_.Trace(L"see http://a.cn/p?q=1 and http://b-c", 0);
  const std::wstring text = Text();
  const long link = static_cast<long>(text.find(L"http://a.cn"));
  const long afterLink = static_cast<long>(text.find(L" and"));
  const long secondLink = static_cast<long>(text.find(L"http://b"));
  const long hyphen = static_cast<long>(text.find(L"-c"));
  EXPECT_TRUE(FormatAt(console_.m_hWnd, link).dwEffects & CFE_LINK);
  // The link runs through the final '1' of the query and stops at the space.
  EXPECT_TRUE(FormatAt(console_.m_hWnd, afterLink - 1).dwEffects & CFE_LINK) << "the '1'";
  EXPECT_FALSE(FormatAt(console_.m_hWnd, afterLink).dwEffects & CFE_LINK);
  EXPECT_FALSE(FormatAt(console_.m_hWnd, link - 1).dwEffects & CFE_LINK);
  EXPECT_TRUE(FormatAt(console_.m_hWnd, secondLink).dwEffects & CFE_LINK);
  // The second link stops before the hyphen; links are drawn in RGB(255, 255, 140).
  EXPECT_FALSE(FormatAt(console_.m_hWnd, hyphen).dwEffects & CFE_LINK);
  EXPECT_EQ(FormatAt(console_.m_hWnd, link).crTextColor, RGB(255, 255, 140));
}

TEST_F(TraceConsoleTest, ConsoleStartsOverAfter524287Characters) {
  // Windows' rich edit stops taking text at its limit (32767 by default); Wine's does not.
  EXPECT_GT(console_.SendMessage(EM_GETLIMITTEXT), CTraceServiceControl::kResetLength + 32767);
  ASSERT_TRUE(console_.OpenLog(true, folder_.path().c_str()));
  const std::wstring chunk(30000, L'x');
  console_.Trace(chunk.c_str(), 0);
  const long lineLength = console_.GetTextLength();
  ASSERT_GT(lineLength, static_cast<long>(chunk.size()));
  long longest = lineLength;
  int lines = 1;
  // Each line of stamp, 30000 characters and CR adds exactly lineLength; the loop stops once the
  // total passes kResetLength.
  while (console_.GetTextLength() <= CTraceServiceControl::kResetLength) {
    console_.Trace(chunk.c_str(), 0);
    ++lines;
    ASSERT_EQ(console_.GetTextLength(), lineLength * lines) << "every line is kept whole";
    longest = console_.GetTextLength();
  }
  console_.Trace(chunk.c_str(), 0);
  EXPECT_GT(longest, CTraceServiceControl::kResetLength);
  // The Trace after that clears the console before writing, so only the new line remains, while
  // the file holds all lines + 1.
  EXPECT_EQ(console_.GetTextLength(), lineLength) << "only the newest line";
  std::string expectedLog;
  for (int i = 0; i <= lines; ++i) expectedLog += LogLine(kStamp, 'I', chunk);
  EXPECT_EQ(ReadBytes(console_.LogFilePath().GetString()), expectedLog) << "the file keeps all";
}

TEST_F(TraceConsoleTest, SaveWritesTheTextAsUtf16le) {
  console_.Trace(L"中文 one", 0);
  console_.Trace(L"two", 1);
  const std::wstring path = folder_.File(L"saved.txt");
  bool asked = false;
  // The hook stands for the modal dialog: it checks the dialog's options and returns the path as
  // if the user chose it.
  CFileDialog::SetModalHook([&](const CFileDialog& dialog, CString& chosen) {
    asked = true;
    EXPECT_FALSE(dialog.IsOpenDialog());
    EXPECT_STREQ(dialog.m_ofn.lpstrDefExt, L"txt");
    // The first 10 characters of the filter: one description, one pattern and the double zero that
    // ends the list.
    EXPECT_EQ(std::wstring(dialog.m_ofn.lpstrFilter, 10), std::wstring(L"信息\0*.txt\0\0", 10));
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_HIDEREADONLY);
    // The dialog would otherwise make the folder saved into the current directory.
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_NOCHANGEDIR);
    chosen = path.c_str();
    return TRUE;
  });
  // An older, longer file must be replaced, not overwritten in part: the size check below proves
  // the file was truncated.
  WriteBytes(path, std::string(4096, 'z'));  // an older, longer file is replaced
  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_SAVE);
  ASSERT_TRUE(asked);

  CString text;
  console_.GetWindowText(text);
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), text.GetLength() * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), text.GetLength()),
            text.GetString());
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x10\x30", 2)) << "'【' first: no byte-order mark";
}

TEST_F(TraceConsoleTest, CancelledSaveWritesNothing) {
  console_.Trace(L"kept", 0);
  // Returning FALSE cancels; with no log opened, the folder must stay empty.
  CFileDialog::SetModalHook([](const CFileDialog&, CString&) { return FALSE; });
  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_SAVE);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

struct MenuItem {
  UINT id;
  const wchar_t* text;
  bool enabled;
};

void ExpectMenu(const CMenu& menu, const std::vector<MenuItem>& items) {
  // Six positions: the five items at 0 to 3 and 5, with a separator at 4.
  ASSERT_EQ(GetMenuItemCount(menu.GetSafeHmenu()), 6);
  for (size_t i = 0; i < items.size(); ++i) {
    const UINT position = i < 4 ? static_cast<UINT>(i) : static_cast<UINT>(i + 1);
    EXPECT_EQ(GetMenuItemID(menu.GetSafeHmenu(), position), items[i].id);
    wchar_t text[64] = L"";
    GetMenuStringW(menu.GetSafeHmenu(), position, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, items[i].text);
    const UINT state = GetMenuState(menu.GetSafeHmenu(), position, MF_BYPOSITION);
    // Enabled means neither MF_DISABLED nor MF_GRAYED.
    EXPECT_EQ((state & (MF_DISABLED | MF_GRAYED)) == 0, items[i].enabled) << items[i].id;
  }
  EXPECT_TRUE(GetMenuState(menu.GetSafeHmenu(), 4, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(TraceConsoleTest, ContextMenuFollowsTextAndSelection) {
  {
    CMenu empty;
    console_.BuildContextMenu(empty);
    // With no text every item is off.
    ExpectMenu(empty, {{100, L"复制(&C)\tCtrl+C", false},
                       {110, L"全选(&A)\tCtrl+A", false},
                       {120, L"删除(&D)", false},
                       {130, L"清除信息", false},
                       {140, L"保存信息...", false}});
  }
  console_.Trace(L"some text", 0);
  console_.SetSel(0, 0);
  {
    CMenu unselected;
    console_.BuildContextMenu(unselected);
    // With text but no selection, select all, clear and save turn on; copy and delete stay off.
    ExpectMenu(unselected, {{100, L"复制(&C)\tCtrl+C", false},
                            {110, L"全选(&A)\tCtrl+A", true},
                            {120, L"删除(&D)", false},
                            {130, L"清除信息", true},
                            {140, L"保存信息...", true}});
  }
  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_SELECT_ALL);
  {
    CMenu allSelected;
    console_.BuildContextMenu(allSelected);
    // With everything selected, copy turns on and select all turns off; delete stays off even with
    // a selection.
    ExpectMenu(allSelected, {{100, L"复制(&C)\tCtrl+C", true},
                             {110, L"全选(&A)\tCtrl+A", false},
                             {120, L"删除(&D)", false},
                             {130, L"清除信息", true},
                             {140, L"保存信息...", true}});
  }
}

TEST_F(TraceConsoleTest, CommandsSelectCopyAndClear) {
  console_.Trace(L"copy me", 0);
  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_SELECT_ALL);
  long start = -1, end = -1;
  console_.GetSel(start, end);
  EXPECT_EQ(start, 0);
  // Select all spans 0 through the text length.
  EXPECT_EQ(end, console_.GetTextLength());

  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_COPY);
  // Reads the clipboard back as CF_UNICODETEXT and closes it before the next command.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  const std::wstring copied(static_cast<const wchar_t*>(GlobalLock(data)));
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_NE(copied.find(L"copy me"), std::wstring::npos);

  console_.SendMessage(WM_COMMAND, CTraceServiceControl::ID_TRACE_CLEAR);
  // Clear leaves a console with no text.
  EXPECT_EQ(console_.GetTextLength(), 0);
}

}  // namespace
