// The touch keyboard manager against a fake keyboard window of class "IPTip_Main_Window" and
// a fake "TabTip.exe" that leaves a marker file when started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "widgets/edit/OnScreenKeyboardManager.h"

namespace ui {
namespace {

// Counts the close requests that reach the fake keyboard window; each test that reads it sets it
// to zero first.
int g_close_requests = 0;

// Answers a close system command by counting it and returning 0, so the window stays open for
// later checks. The low four bits of the command are masked off because Windows uses them
// internally.
LRESULT CALLBACK FakeKeyboardProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) {
    ++g_close_requests;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Ends only a wait for what never comes: a loaded machine may take seconds.
constexpr int kEventWaitMs = 60000;

// Runs this thread's messages (the manager's timer) for `ms`, or until `done` holds.
template <typename Done>
bool PumpUntil(int ms, Done done) {
  const DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Checked after the queue is drained, so a timer message that meets the condition counts
    // before the next sleep.
    if (done()) return true;
    Sleep(5);
  }
  // One last check after time runs out, so a condition met during the final sleep still returns
  // true.
  return done();
}

std::wstring FakeTabTipPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring self(path, length);
  // find_last_of plus one keeps the folder with its trailing backslash, so the fake program is
  // taken from beside the test executable.
  return self.substr(0, self.find_last_of(L'\\') + 1) + L"fake_tabtip.exe";
}

// Installs the fake program as `<common>\microsoft shared\ink\TabTip.exe`; returns the marker.
std::filesystem::path InstallFakeTabTip(const std::wstring& common) {
  const std::filesystem::path ink = std::filesystem::path(common) / L"microsoft shared" / L"ink";
  std::filesystem::create_directories(ink);
  std::filesystem::copy_file(FakeTabTipPath(), ink / L"TabTip.exe",
                             std::filesystem::copy_options::overwrite_existing);
  // Removes any marker left by an earlier run, so only a start during this test can make it
  // appear.
  std::filesystem::remove(ink / L"started.txt");
  return ink / L"started.txt";
}

class FakeKeyboardWindow {
 public:
  FakeKeyboardWindow() {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = FakeKeyboardProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"IPTip_Main_Window";
    // A second registration of the class fails; the result is ignored, and the window is created
    // from the class already registered.
    RegisterClassW(&window_class);
    hwnd_ = CreateWindowExW(0, L"IPTip_Main_Window", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~FakeKeyboardWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

TEST(OnScreenKeyboard, HidesAVisibleKeyboardAndLeavesItWhenWanted) {
  FakeKeyboardWindow keyboard;
  ASSERT_NE(keyboard.hwnd(), nullptr);
  g_close_requests = 0;
  auto* manager = OnScreenKeyboardManager::GetInstance();
  manager->ShowOSK(true);  // already shown: left alone
  // Pumping for 150 ms lets the manager's timer run, so an unwanted close would show up in the
  // count.
  PumpUntil(150, [] { return false; });
  EXPECT_EQ(g_close_requests, 0);
  manager->ShowOSK(false);
  // Hiding a visible, enabled keyboard sends exactly one close.
  EXPECT_TRUE(PumpUntil(kEventWaitMs, [] { return g_close_requests == 1; }));
  // A disabled keyboard counts as hidden: nothing to close.
  EnableWindow(keyboard.hwnd(), FALSE);
  manager->ShowOSK(false);
  PumpUntil(150, [] { return false; });
  EXPECT_EQ(g_close_requests, 1);
}

TEST(OnScreenKeyboard, StartsTabTipFromTheCommonProgramFolder) {
  TempFolder folder;
  const std::filesystem::path marker = InstallFakeTabTip(folder.path());
  // The manager looks for TabTip.exe under this variable's folder.
  SetEnvironmentVariableW(L"CommonProgramW6432", folder.path().c_str());
  OnScreenKeyboardManager::GetInstance()->ShowOSK(true);
  EXPECT_TRUE(PumpUntil(kEventWaitMs, [&] { return std::filesystem::exists(marker); }));
  // Cleared so that later tests run without the variable.
  SetEnvironmentVariableW(L"CommonProgramW6432", nullptr);
}

TEST(OnScreenKeyboard, FallsBackToTheFixedPathWithoutTheVariable) {
  SetEnvironmentVariableW(L"CommonProgramW6432", nullptr);
  const std::filesystem::path marker =
      InstallFakeTabTip(L"C:\\Program Files\\Common Files");
  OnScreenKeyboardManager::GetInstance()->ShowOSK(true);
  EXPECT_TRUE(PumpUntil(kEventWaitMs, [&] { return std::filesystem::exists(marker); }));
  // Passing an error code keeps remove_all from throwing if the folder is already gone.
  std::error_code ignored;
  std::filesystem::remove_all(L"C:\\Program Files\\Common Files\\microsoft shared\\ink", ignored);
}

TEST(OnScreenKeyboard, HidingAHiddenKeyboardDoesNothing) {
  TempFolder folder;
  const std::filesystem::path marker = InstallFakeTabTip(folder.path());
  SetEnvironmentVariableW(L"CommonProgramW6432", folder.path().c_str());
  // No keyboard window exists here, so hiding must start nothing; the 300 ms pump gives any start
  // time to leave the marker.
  OnScreenKeyboardManager::GetInstance()->ShowOSK(false);
  PumpUntil(300, [] { return false; });
  EXPECT_FALSE(std::filesystem::exists(marker));
  SetEnvironmentVariableW(L"CommonProgramW6432", nullptr);
}

}  // namespace
}  // namespace ui
