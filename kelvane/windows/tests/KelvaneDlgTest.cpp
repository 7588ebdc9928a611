// The main panel in the test's process: the service's messages and status calls, the
// settings-changed restart, AI mode's size, the tray menu and its commands, the counts.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "DialogWatchdog.h"
#include "HandleCount.h"
#include "ImportPatch.h"
#include "KelvaneProcess.h"
#include "NameTables.h"
#include "PanelFixture.h"
#include "PostedObjects.h"
#include "TestEvent.h"
#include "skivra/SkinMenu.h"

namespace {

using KelvaneDlgTest = PanelFixture;

// A text posted as the IME service posts it.
void PostText(HWND panel, UINT message, WPARAM wParam, const wchar_t* text) {
  PostedObjects::Post(panel, message, wParam, std::make_unique<CString>(text));
}

TEST_F(KelvaneDlgTest, ServiceMessagesShowTheTextsAndCountOnlyFinalResults) {
  CreatePanel();
  const COLORREF green = RGB(0, 196, 51), grey = RGB(180, 180, 180);
  struct Step {
    UINT message;
    WPARAM wParam;
    const wchar_t* text;
    const wchar_t* statusLine;
    COLORREF colour;
    int total;
  };
  const Step steps[] = {
      {WM_IME_SESSION_BEGIN, 0, nullptr, L"识别中...", green, 0},
      {WM_IME_RESULT_TEXT, 0, L"你好", L"你好", green, 0},
      {WM_IME_RESULT_TEXT, 5, L"你好世界。", L"你好世界。", green, 5},
      {WM_IME_SESSION_END, 0, nullptr, L"Hello!", grey, 5},
  };
  for (const Step& step : steps) {
    if (step.text) {
      PostText(panel_, step.message, step.wParam, step.text);
    } else {
      PostMessageW(panel_, step.message, step.wParam, 0);
    }
    Pump();
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << step.message);
    EXPECT_EQ(LabelText(IDC_STATUS_LINE), step.statusLine);
    EXPECT_EQ(Label(IDC_STATUS_LINE).GetTextColor(), step.colour);
    EXPECT_EQ(dialog_.Statistics().Total(), step.total);
    EXPECT_EQ(dialog_.Statistics().Today(), step.total);
  }
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel_, IDC_RECOGNITION_BAR)));

  PostText(panel_, WM_IME_REPLY, 0, L"已打开记事本");
  Pump();
  EXPECT_EQ(LabelText(IDC_REPLY_LINE), L"已打开记事本");
}

TEST_F(KelvaneDlgTest, CountsAreSavedWhenThePanelCloses) {
  CreatePanel();
  PostText(panel_, WM_IME_RESULT_TEXT, 4, L"四个字符");
  Pump();
  // Long before the minute's save.
  dialog_.DestroyWindow();
  CInputStatistics saved;
  saved.Load(folder_.path());
  EXPECT_EQ(saved.Total(), 4);
  EXPECT_EQ(saved.Today(), 4);
}

TEST_F(KelvaneDlgTest, StatusCallsFromAnotherThreadReturnWithoutTheUIThread) {
  CreatePanel();
  ASSERT_TRUE(WaitForServiceStatus());
  TestEvent done;
  // The UI thread does not pump while the calls are made: they must not wait for it.
  std::thread service([&] {
    dialog_.SetNetworkStatus(1, L"已就绪");
    dialog_.SetTranslateStatus(1, L"", L"英语");
    done.Set();
  });
  const bool returned = done.Wait(3000);
  Pump();
  service.join();
  ASSERT_TRUE(returned) << "a status call waited for the UI thread";
  Pump();
  EXPECT_EQ(LabelText(IDC_STATUS_TEXT), L"已就绪");
}

TEST_F(KelvaneDlgTest, TranslationMarkTakesOnlyCharactersThatExist) {
  CreatePanel();
  ASSERT_TRUE(WaitForServiceStatus());
  HWND icon = StatusIcon();
  ASSERT_NE(icon, nullptr);
  struct Case {
    int on;
    const wchar_t* source;
    const wchar_t* target;
    const wchar_t* mark;
  };
  const Case cases[] = {
      {1, L"中文", L"英语", L"中英"},
      {1, L"", L"英语", L"英"},
      {1, L"中文", L"", L"中"},
      {1, L"", L"", L""},
      {0, L"中文", L"英语", L""},
  };
  for (const Case& c : cases) {
    dialog_.SetTranslateStatus(c.on, c.source, c.target);
    Pump();
    EXPECT_EQ(Text(icon), c.mark) << testing::PrintToString(std::wstring(c.source)) << " "
                                  << testing::PrintToString(std::wstring(c.target));
  }
}

TEST_F(KelvaneDlgTest, SettingsChangedDuringARestartRunsAfterIt) {
  CreatePanel();
  ASSERT_EQ(servicesStarted_, 1);
  // The first service's system check sends another change while the panel stops that
  // service: the second restart must wait for the first.
  std::atomic<bool> armed{true};
  HWND panel = panel_;
  networkCheck_ = [&armed, panel] {
    if (armed.exchange(false)) SendMessageW(panel, WM_SETTINGS_CHANGED, 0, 0);
    return 0;
  };
  dialog_.Service()->PostCommand(IME_SystemCheck);
  SendMessageW(panel_, WM_SETTINGS_CHANGED, 0, 0);
  EXPECT_FALSE(armed);
  EXPECT_EQ(servicesStarted_, 3);
  ASSERT_NE(dialog_.Service(), nullptr);

  SendMessageW(panel_, WM_SETTINGS_CHANGED, 0, 0);
  EXPECT_EQ(servicesStarted_, 4);
}

TEST_F(KelvaneDlgTest, AIModeGrowsUpwardsKeepingTheRightEdge) {
  CreatePanel();
  struct Case {
    int bottom;
    RECT ai;
  };
  // Above y = 523 the panel cannot grow up by 410: it starts at 3 and reaches further down.
  const Case cases[] = {{900, {470, 380, 800, 900}}, {400, {470, 3, 800, 523}}};
  for (const Case& c : cases) {
    SetWindowPos(panel_, nullptr, 470, c.bottom - 110, 330, 110, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(panel_, WM_IME_AI_MODE, 1, 0);
    RECT rect{};
    GetWindowRect(panel_, &rect);
    EXPECT_TRUE(EqualRect(&rect, &c.ai)) << rect.left << "," << rect.top << " " << rect.right << ","
                                         << rect.bottom;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel_, IDC_AI_ANIMATION)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel_, IDC_REPLY_LINE)));

    SendMessageW(panel_, WM_IME_AI_MODE, 0, 0);
    GetWindowRect(panel_, &rect);
    const RECT back{c.ai.right - 330, c.ai.bottom - 110, c.ai.right, c.ai.bottom};
    EXPECT_TRUE(EqualRect(&rect, &back));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel_, IDC_AI_ANIMATION)));
  }
}

// The panel as its window shows it (what its window surface holds), as 0x00RRGGBB pixels.
std::vector<uint32_t> ShownPanel(HWND panel, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, dib);
  HDC window = GetDC(panel);
  BitBlt(dc, 0, 0, width, height, window, 0, 0, SRCCOPY);
  ReleaseDC(panel, window);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width * height);
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(dib);
  return pixels;
}

TEST_F(KelvaneDlgTest, AIModeRepaintsTheWholePanel) {
  CreatePanel();
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // At rest where the slide-in ends, painted.
  ASSERT_TRUE(PumpUntil([&] {
    RECT rect{};
    GetWindowRect(panel_, &rect);
    return rect.right == area.right - 10;
  }));
  Pump();
  SendMessageW(panel_, WM_IME_AI_MODE, 1, 0);
  Pump();
  // The old bottom edge, row 109, left of the animation: background like the row below it.
  const std::vector<uint32_t> grown = ShownPanel(panel_, 330, 520);
  int framed = 0;
  for (int x = 1; x < 120; ++x) framed += grown[109 * 330 + x] != grown[111 * 330 + x];
  EXPECT_EQ(framed, 0);

  SendMessageW(panel_, WM_IME_AI_MODE, 0, 0);
  Pump();
  // Back to 110 high: row 109 is the bottom edge, as the top row.
  const std::vector<uint32_t> shrunk = ShownPanel(panel_, 330, 110);
  int unframed = 0;
  for (int x = 1; x < 120; ++x) unframed += shrunk[109 * 330 + x] != shrunk[x];
  EXPECT_EQ(unframed, 0);
}

// One line per menu entry, submenus indented, "*" for a check mark.
std::vector<std::wstring> Describe(HMENU menu, const std::wstring& indent = L"") {
  std::vector<std::wstring> lines;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = L"";
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE | MIIM_ID;
    item.dwTypeData = text;
    item.cch = 64;
    GetMenuItemInfoW(menu, i, TRUE, &item);
    if (item.fType & MFT_SEPARATOR) {
      lines.push_back(indent + L"-");
      continue;
    }
    lines.push_back(indent + text + ((item.fState & MFS_CHECKED) ? L" *" : L""));
    if (item.hSubMenu) {
      for (const std::wstring& line : Describe(item.hSubMenu, indent + L"  ")) lines.push_back(line);
    }
  }
  return lines;
}

class TrayMenuTest : public PanelFixture {
 protected:
  ~TrayMenuTest() override {
    CSkinMenu::SetTrackHook(nullptr);
    SetShift(false);
  }
  // Right-clicks the tray icon; the menu is described, and the command chosen.
  std::vector<std::wstring> OpenMenu(UINT choose = 0) {
    std::vector<std::wstring> lines;
    CSkinMenu::SetTrackHook([&](HMENU menu) {
      lines = Describe(menu);
      return choose;
    });
    SendMessageW(panel_, WM_TRAY_NOTIFY, CKelvaneDlg::kTrayIconId, WM_RBUTTONUP);
    Pump();
    return lines;
  }
  static void SetShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }
};

TEST_F(TrayMenuTest, EntriesInOrderWithTheDebugMenuOnlyUnderShift) {
  CreatePanel();
  PostText(panel_, WM_IME_RESULT_TEXT, 3, L"三个字");
  Pump();
  EXPECT_EQ(OpenMenu(), (std::vector<std::wstring>{L"显示悬浮窗 *", L"选项", L"统计", L"  今日输入:3",
                                                   L"  总计输入:3", L"-", L"开机启动", L"退出"}));
  SetShift(true);
  ShowWindow(panel_, SW_HIDE);
  EXPECT_EQ(OpenMenu(), (std::vector<std::wstring>{
                            L"显示悬浮窗", L"调试", L"  打开Trace窗口", L"  Trace级别", L"    None",
                            L"    Info", L"    Normal", L"    Warning", L"    Exception", L"    Debug *",
                            L"选项", L"统计", L"  今日输入:3", L"  总计输入:3", L"-", L"开机启动", L"退出"}));
}

TEST_F(TrayMenuTest, TraceLevelItemsSetTheConsoleFilter) {
  CreatePanel();
  for (UINT id = ID_TRAY_TRACE_NONE; id <= ID_TRAY_TRACE_DEBUG; ++id) {
    OpenMenu(id);
    const int filter = static_cast<int>(id - ID_TRAY_TRACE_NONE) - 1;
    EXPECT_EQ(dialog_.TraceDialog().m_console.GetFilter(), filter);
    SetShift(true);
    const std::vector<std::wstring> menu = OpenMenu();
    SetShift(false);
    const std::wstring checked = menu[4 + (id - ID_TRAY_TRACE_NONE)];
    EXPECT_EQ(checked.substr(checked.size() - 2), L" *") << testing::PrintToString(checked);
  }
}

TEST_F(TrayMenuTest, ShowAndExitCommands) {
  CreatePanel();
  SendMessageW(panel_, WM_COMMAND, IDC_CLOSE_BUTTON, 0);
  EXPECT_FALSE(IsWindowVisible(panel_));
  OpenMenu(ID_TRAY_SHOW_PANEL);
  EXPECT_TRUE(IsWindowVisible(panel_));
  SendMessageW(panel_, WM_COMMAND, IDC_CLOSE_BUTTON, 0);
  SendMessageW(panel_, WM_TRAY_NOTIFY, CKelvaneDlg::kTrayIconId, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(panel_));
  // Enter, Escape and Alt+F4 leave the panel as it is.
  SendMessageW(panel_, WM_COMMAND, IDOK, 0);
  SendMessageW(panel_, WM_COMMAND, IDCANCEL, 0);
  SendMessageW(panel_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(panel_));
  EXPECT_TRUE(IsWindowVisible(panel_));
}

TEST_F(TrayMenuTest, TheOwnerGetsANullMessageOnceTheMenuCloses) {
  CreatePanel();
  Pump();
  CSkinMenu::SetTrackHook([](HMENU) { return 0u; });
  SendMessageW(panel_, WM_TRAY_NOTIFY, CKelvaneDlg::kTrayIconId, WM_RBUTTONUP);
  bool nullPosted = false;
  for (MSG message; PeekMessageW(&message, panel_, 0, 0, PM_REMOVE);) {
    nullPosted = nullPosted || message.message == WM_NULL;
    DispatchMessageW(&message);
  }
  EXPECT_TRUE(nullPosted);
}

// The shell as the panel and the test call it: adds are counted, and the next refusedAdds
// of them refused as a busy shell does at logon (a timeout); the rest goes to the shell.
struct TrayShell {
  static inline decltype(&Shell_NotifyIconW) real = nullptr;
  static inline int adds = 0;
  static inline int refusedAdds = 0;
  static BOOL WINAPI Call(DWORD message, PNOTIFYICONDATAW data) {
    if (message == NIM_ADD) {
      ++adds;
      if (refusedAdds > 0) {
        --refusedAdds;
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
      }
    }
    return real(message, data);
  }
};

class TrayShellTest : public TrayMenuTest {
 protected:
  TrayShellTest()
      : shell_("shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(&TrayShell::Call)) {
    TrayShell::real = reinterpret_cast<decltype(&Shell_NotifyIconW)>(shell_.original());
    TrayShell::adds = 0;
    TrayShell::refusedAdds = 0;
  }
  // Explorer restarted: its icons are gone.
  void RemoveIconBehindThePanelsBack() {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = panel_;
    icon.uID = CKelvaneDlg::kTrayIconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &icon));
    ASSERT_FALSE(HasTrayIcon(panel_));
  }
  // Handles what is queued, then waits out the panel's wait for more "TaskbarCreated".
  void SettleTaskbar() { PumpMessages(10 * CKelvaneDlg::kTaskbarSettleMs); }

  ScopedImport shell_;
  const UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
};

TEST_F(TrayShellTest, ANewTaskbarGetsTheIconAgainUntilTheIconIsDeleted) {
  ASSERT_TRUE(shell_.patched());
  CreatePanel();
  ASSERT_TRUE(HasTrayIcon(panel_));
  RemoveIconBehindThePanelsBack();
  SendMessageW(panel_, taskbarCreated_, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return HasTrayIcon(panel_); }));

  dialog_.ShowTrayIcon(0);
  SendMessageW(panel_, taskbarCreated_, 0, 0);
  SettleTaskbar();
  EXPECT_FALSE(HasTrayIcon(panel_));
}

TEST_F(TrayShellTest, AnAddThatFailedAtStartIsMadeWhenTheTaskbarComes) {
  ASSERT_TRUE(shell_.patched());
  TrayShell::refusedAdds = 1;
  CreatePanel();
  ASSERT_FALSE(HasTrayIcon(panel_));
  SendMessageW(panel_, taskbarCreated_, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return HasTrayIcon(panel_); }));
}

// At logon the shell may refuse the first adds while the taskbar exists already: no
// "TaskbarCreated" follows, and the icon is the only way to the settings and to exit.
TEST_F(TrayShellTest, RefusedAddsAreRetriedUntilTheIconIsThereButNotAfterExit) {
  ASSERT_TRUE(shell_.patched());
  TrayShell::refusedAdds = 2;
  CreatePanel();
  ASSERT_FALSE(HasTrayIcon(panel_));
  EXPECT_TRUE(PumpUntil([&] { return HasTrayIcon(panel_); }, 10 * CKelvaneDlg::kSystemCheckMs));
  EXPECT_EQ(TrayShell::adds, 3);

  // "退出" (which only hides a panel that runs without a dialog loop): no check adds it again.
  TrayShell::refusedAdds = 1000;
  OpenMenu(ID_TRAY_EXIT);
  ASSERT_FALSE(HasTrayIcon(panel_));
  const int addsAtExit = TrayShell::adds;
  for (int check = 0; check < 3; ++check) {
    SendMessageW(panel_, WM_TIMER, CKelvaneDlg::kSystemCheckTimer, 0);
  }
  EXPECT_EQ(TrayShell::adds, addsAtExit);
  EXPECT_FALSE(HasTrayIcon(panel_));
}

// Any program may post "TaskbarCreated", and each add is a synchronous call into the shell.
TEST_F(TrayShellTest, ABurstOfTaskbarCreatedGetsOneAdd) {
  ASSERT_TRUE(shell_.patched());
  CreatePanel();
  Pump();
  RemoveIconBehindThePanelsBack();
  TrayShell::adds = 0;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(PostMessageW(panel_, taskbarCreated_, 0, 0));
  EXPECT_TRUE(PumpUntil([&] { return HasTrayIcon(panel_); }));
  SettleTaskbar();
  EXPECT_EQ(TrayShell::adds, 1);
}

// ChangeWindowMessageFilterEx as the panel calls it through the import table.
struct FilterChange {
  HWND window;
  UINT message;
  DWORD action;
  bool operator==(const FilterChange& other) const {
    return window == other.window && message == other.message && action == other.action;
  }
};
std::vector<FilterChange> filterChanges;
BOOL WINAPI RecordFilterChange(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
  filterChanges.push_back({window, message, action});
  return TRUE;
}

TEST_F(KelvaneDlgTest, OnlyTheSettingsNoticeAndTheNewTaskbarPassTheFilterOfAnElevatedPanel) {
  filterChanges.clear();
  {
    ScopedImport recorded("user32.dll", "ChangeWindowMessageFilterEx",
                          reinterpret_cast<void*>(&RecordFilterChange));
    ASSERT_TRUE(recorded.patched());
    CreatePanel();
  }
  EXPECT_EQ(filterChanges,
            (std::vector<FilterChange>{
                {panel_, WM_SETTINGS_CHANGED, MSGFLT_ALLOW},
                {panel_, RegisterWindowMessageW(L"TaskbarCreated"), MSGFLT_ALLOW}}));
}

class SettingsToolTest : public TrayMenuTest {
 protected:
  SettingsToolTest() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    folder_ = std::filesystem::path(path).parent_path();
  }
  ~SettingsToolTest() override {
    std::error_code ignored;
    std::filesystem::remove(folder_ / L"Doravel.exe", ignored);
    SetEnvironmentVariableW(L"AI_STUB_EVENT", nullptr);
    SetEnvironmentVariableW(L"AI_STUB_IDS", nullptr);
  }
  std::filesystem::path folder_;
};

TEST_F(SettingsToolTest, MissingSettingsToolShowsTheFailureBox) {
  DialogWatchdog watchdog;  // the shell may show a box of its own
  CreatePanel();
  OpenMenu(ID_TRAY_OPTIONS);
  EXPECT_EQ(boxes_, std::vector<std::wstring>{L"打开配置失败！"});
}

// Whether a process or a thread of the id can still be opened: an ended one's id lives on while
// any handle to it is open.
bool ProcessOpens(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process) CloseHandle(process);
  return process != nullptr;
}
bool ThreadOpens(DWORD id) {
  HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (thread) CloseHandle(thread);
  return thread != nullptr;
}

// The ids the stub started as the settings tool writes into a named mapping.
class StartedIds {
 public:
  static constexpr wchar_t kName[] = L"KelvaneDoravelIds";
  StartedIds()
      : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    2 * sizeof(DWORD), kName)),
        ids_(mapping_ ? static_cast<volatile DWORD*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0))
                      : nullptr) {}
  ~StartedIds() {
    if (ids_) UnmapViewOfFile(const_cast<DWORD*>(ids_));
    if (mapping_) CloseHandle(mapping_);
  }
  bool ready() const { return ids_ != nullptr; }
  void Clear() { ids_[0] = ids_[1] = 0; }
  DWORD process() const { return ids_[0]; }
  DWORD thread() const { return ids_[1]; }

 private:
  HANDLE mapping_;
  volatile DWORD* ids_;
};

// Each start's settings tool, once it has ended and the test's own handle to it is closed, can be
// opened no more: the panel keeps no handle to its process nor to its thread.
TEST_F(SettingsToolTest, StartingTheSettingsToolKeepsNoHandle) {
  std::filesystem::copy_file(folder_ / L"ai_stub.exe", folder_ / L"Doravel.exe",
                             std::filesystem::copy_options::overwrite_existing);
  HANDLE started = CreateEventW(nullptr, FALSE, FALSE, L"KelvaneDoravelStarted");
  StartedIds ids;
  ASSERT_TRUE(ids.ready());
  SetEnvironmentVariableW(L"AI_STUB_EVENT", L"KelvaneDoravelStarted");
  SetEnvironmentVariableW(L"AI_STUB_IDS", StartedIds::kName);
  CreatePanel();
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    ids.Clear();
    OpenMenu(ID_TRAY_OPTIONS);
    ASSERT_EQ(WaitForSingleObject(started, 10000), WAIT_OBJECT_0);
    const DWORD process = ids.process(), thread = ids.thread();
    ASSERT_NE(process, 0u);
    // Its end, on a handle of the test's own (none needed once its id is gone).
    if (HANDLE own = OpenProcess(SYNCHRONIZE, FALSE, process)) {
      EXPECT_EQ(WaitForSingleObject(own, 60000), WAIT_OBJECT_0);
      CloseHandle(own);
    }
    // Wine lets an ended process's id go a moment after its last handle closes.
    ASSERT_TRUE(PumpUntil([&] { return !ProcessOpens(process) && !ThreadOpens(thread); }, 20000))
        << "process " << ProcessOpens(process) << ", thread " << ThreadOpens(thread)
        << ": a handle to the settings tool is kept";
  }
  EXPECT_TRUE(boxes_.empty());
  CloseHandle(started);
}

}  // namespace
