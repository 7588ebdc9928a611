// "选项" chosen in Kelvane's tray menu, with Kelvane.exe in the folder the build lays out as
// the system ships: the settings tool beside it comes up, and a folder without it gets the
// failure box.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DialogWatchdog.h"
#include "KelvaneProcess.h"
#include "ProcessDriver.h"
#include "PumpUntil.h"
#include "SettingsStore.h"
#include "SettingsText.h"
#include "TempFolder.h"

namespace {

std::filesystem::path ShippedFolder() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / ORVANE_SHIPPED_FOLDER;
}

// The visible top-level window of the class and the path of its program, once one shows.
struct ProgramWindow {
  HWND window = nullptr;
  std::filesystem::path program;
};

ProgramWindow WaitForWindowOfClass(const wchar_t* windowClass) {
  for (DWORD waited = 0; waited < kProcessWait; waited += 50) {
    for (HWND window = FindWindowW(windowClass, nullptr); window;
         window = FindWindowExW(nullptr, window, windowClass, nullptr)) {
      if (!IsWindowVisible(window)) continue;
      DWORD id = 0;
      GetWindowThreadProcessId(window, &id);
      HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
      wchar_t path[MAX_PATH] = L"";
      DWORD size = MAX_PATH;
      if (process) QueryFullProcessImageNameW(process, 0, path, &size);
      if (process) CloseHandle(process);
      return {window, path};
    }
    Sleep(50);
  }
  return {};
}

// Ends the program that shows the window: it leaves when its window closes.
void CloseProgramOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
  ASSERT_NE(process, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 99);
  CloseHandle(process);
}

class KelvaneSettingsToolTest : public testing::Test {
 protected:
  KelvaneSettingsToolTest() : settings_(GetAppDataFolder() + L"\\imecfg.prototxt") {
    CreateFolderPath(GetAppDataFolder());
    WriteTextFile(settings_, SettingsText(R"(\\?\hid#absent)", "Process Mic A"));
  }
  ~KelvaneSettingsToolTest() override { DeleteFileW(settings_.c_str()); }

  // Starts Kelvane.exe from the folder and chooses "选项" in its tray menu with the keys a
  // user presses: the menu opens on a right click and "选项" is its second item.
  void ChooseOptionsInTrayMenu(const std::filesystem::path& folder) {
    kelvane_ = std::make_unique<KelvaneProcess>((folder / L"Kelvane.exe").wstring());
    watchdog_.Watch(kelvane_->id());
    HWND panel = kelvane_->WaitForPanel();
    ASSERT_NE(panel, nullptr);
    PostMessageW(panel, WM_TRAY_NOTIFY, CKelvaneDlg::kTrayIconId, WM_RBUTTONUP);
    const HWND menu = WaitForProcessWindow(kelvane_->id(), L"#32768");
    ASSERT_NE(menu, nullptr) << "the tray menu did not open";
    // The menu's own loop takes the keys from the panel's thread.
    for (const UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
      PostMessageW(panel, WM_KEYDOWN, key, 1);
      PostMessageW(panel, WM_KEYUP, key, 0xC0000001);
    }
  }

  std::wstring settings_;
  DialogWatchdog watchdog_;
  std::unique_ptr<KelvaneProcess> kelvane_;
};

TEST_F(KelvaneSettingsToolTest, OptionsStartsTheSettingsToolBesideKelvane) {
  const std::filesystem::path folder = ShippedFolder();
  ASSERT_NO_FATAL_FAILURE(ChooseOptionsInTrayMenu(folder));
  const ProgramWindow settings = WaitForWindowOfClass(L"UIMainFrame");
  ASSERT_NE(settings.window, nullptr) << "no settings window";
  EXPECT_TRUE(std::filesystem::equivalent(settings.program, folder / L"Doravel.exe"))
      << settings.program;
  EXPECT_TRUE(watchdog_.Closed().empty());
  CloseProgramOf(settings.window);
}

TEST_F(KelvaneSettingsToolTest, OptionsWithoutTheSettingsToolBesideKelvaneShowsTheFailureBox) {
  TempFolder copy;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedFolder())) {
    if (entry.path().filename() != L"Doravel.exe") std::filesystem::copy(entry.path(), copy.path());
  }
  ASSERT_NO_FATAL_FAILURE(ChooseOptionsInTrayMenu(copy.path()));
  EXPECT_TRUE(PumpUntil([&] { return watchdog_.HasClosed(L"打开配置失败！"); }, 20000));
  kelvane_.reset();  // ends it before its folder goes
}

}  // namespace
