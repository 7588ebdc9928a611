// The application's start-up run in the test's process: the panel runs modally between the
// shell manager's creation and deletion, with the Windows look, and help reaches the
// application; the program's folder becomes the current directory.
#include "KelvaneApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "ImportPatch.h"
#include "KelvaneDlg.h"
#include "TempFolder.h"
#include "mfc/AfxShellManager.h"
#include "mfc/AfxVisualManager.h"

namespace {

// Records the help requests instead of opening a help file.
class RecordingApp : public CKelvaneApp {
 public:
  void WinHelp(DWORD_PTR data, UINT command) override { helpCommands.push_back(command); }
  std::vector<UINT> helpCommands;
};

// What was true while the panel ran.
struct WhileRunning {
  bool shellManager = false;
  bool windowsLook = false;
} g_whileRunning;

HWND OwnPanel() {
  const HWND panel = FindWindowW(nullptr, kMainWindowTitle);
  DWORD process = 0;
  GetWindowThreadProcessId(panel, &process);
  return process == GetCurrentProcessId() ? panel : nullptr;
}

// On the panel's thread, inside its modal loop: looks, asks for help, then exits.
void CALLBACK OnceThePanelRuns(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND panel = OwnPanel();
  if (panel == nullptr) return;
  KillTimer(nullptr, timer);
  g_whileRunning.shellManager = AfxGetShellManager() != nullptr;
  g_whileRunning.windowsLook =
      dynamic_cast<CMFCVisualManagerWindows*>(CMFCVisualManager::GetInstance()) != nullptr;
  SendMessageW(panel, WM_COMMAND, ID_HELP, 0);
  PostMessageW(panel, WM_COMMAND, ID_TRAY_EXIT, 0);
}

TEST(KelvaneAppTest, RunsThePanelWithTheShellManagerAndTheWindowsLookAndRoutesHelp) {
  RecordingApp app;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnceThePanelRuns);
  EXPECT_FALSE(app.InitInstance());  // no message loop of its own after the panel
  KillTimer(nullptr, timer);
  EXPECT_TRUE(g_whileRunning.shellManager);
  EXPECT_TRUE(g_whileRunning.windowsLook);
  EXPECT_EQ(AfxGetShellManager(), nullptr) << "deleted after the panel ended";
  EXPECT_EQ(app.helpCommands, std::vector<UINT>{HELP_FINDER});
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

using ModuleFileName = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
using SetDirectory = BOOL(WINAPI*)(LPCWSTR);

// The program's path as GetModuleFileNameW reports it, and the calls it stands in for.
std::wstring g_program;
ModuleFileName g_moduleFileName = nullptr;
SetDirectory g_setDirectory = nullptr;

// Reports g_program as the running program, cut to the buffer as Windows does.
DWORD WINAPI ReportProgram(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module != nullptr) return g_moduleFileName(module, buffer, size);
  if (size == 0) return 0;
  const DWORD length = static_cast<DWORD>(g_program.size());
  const DWORD copied = std::min(length, size - 1);
  wmemcpy(buffer, g_program.c_str(), copied);
  buffer[copied] = L'\0';
  if (length < size) return length;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

// As Windows without long-path support: a current directory of MAX_PATH - 1 characters or
// more is refused.
BOOL WINAPI SetDirectoryWithinMaxPath(LPCWSTR path) {
  if (wcslen(path) >= MAX_PATH - 1) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  return g_setDirectory(path);
}

std::wstring CurrentDirectory() {
  std::wstring folder(32768, L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

// Whether the two paths name one folder (by its identity, whatever name each uses).
bool SameFolder(const std::wstring& first, const std::wstring& second) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::wstring paths[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    const HANDLE folder = CreateFileW(paths[i].c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    const bool read = GetFileInformationByHandle(folder, &info[i]) != FALSE;
    CloseHandle(folder);
    if (!read) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// A program in a folder longer than MAX_PATH (Wine cannot start one there, so the program's
// path is reported to the test's process): the folder becomes the current directory, and
// where Windows refuses so long a current directory, by its short name.
TEST(KelvaneAppTest, AProgramFolderLongerThanMaxPathBecomesTheCurrentDirectory) {
  TempFolder temp;
  std::vector<std::wstring> made;  // \\?\ forms, deepest last
  std::wstring folder = temp.path();
  for (wchar_t piece = L'a'; folder.size() <= MAX_PATH; ++piece) {
    folder += L"\\" + std::wstring(60, piece);
    made.push_back(L"\\\\?\\" + folder);
    ASSERT_TRUE(CreateDirectoryW(made.back().c_str(), nullptr));
  }
  g_program = folder + L"\\Kelvane.exe";
  const std::wstring before = CurrentDirectory();
  {
    ScopedImport program("kernel32.dll", "GetModuleFileNameW", reinterpret_cast<void*>(&ReportProgram));
    ASSERT_TRUE(program.patched());
    g_moduleFileName = reinterpret_cast<ModuleFileName>(program.original());
    for (const bool withinMaxPath : {false, true}) {
      SCOPED_TRACE(withinMaxPath ? "current directory within MAX_PATH" : "long current directory");
      ASSERT_TRUE(SetCurrentDirectoryW(before.c_str()));
      std::optional<ScopedImport> limit;
      if (withinMaxPath) {
        limit.emplace("kernel32.dll", "SetCurrentDirectoryW", reinterpret_cast<void*>(&SetDirectoryWithinMaxPath));
        ASSERT_TRUE(limit->patched());
        g_setDirectory = reinterpret_cast<SetDirectory>(limit->original());
      }
      EXPECT_TRUE(CKelvaneApp::MakeProgramFolderCurrent());
      const std::wstring current = CurrentDirectory();
      EXPECT_TRUE(SameFolder(current, made.back())) << current;
      if (withinMaxPath) {
        EXPECT_LT(current.size(), MAX_PATH - 1u);
      }
    }
  }
  SetCurrentDirectoryW(before.c_str());
  for (auto name = made.rbegin(); name != made.rend(); ++name) RemoveDirectoryW(name->c_str());
}

}  // namespace
