// Drives programs under test as a user would: finds their windows, clicks through xdotool on
// the X display, closes their message boxes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "UnixProgram.h"

constexpr int kShadow = 14;  // the skinned window's shadow around its 430 x 255 content

// Points of the settings window's content (see controls.xml).
inline const POINT kComboMicDev{250, 50};
inline const POINT kOptTranslate{400, 140};
inline const POINT kBtnOK{296, 210};
inline const POINT kBtnCancel{381, 210};
inline const POINT kCloseButton{411, 17};
inline const RECT kEditEnvNoise{122, 159, 196, 181};  // with its border

// The top-level windows of the process, shown or hidden, from the top down.
inline std::vector<HWND> ProcessWindows(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> windows;
  } search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* search = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->process) search->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

inline std::wstring TitleOf(HWND window) {
  wchar_t title[128] = L"";
  GetWindowTextW(window, title, 128);
  return title;
}

inline HWND FindProcessWindow(DWORD process, const wchar_t* window_class) {
  for (HWND window : ProcessWindows(process)) {
    if (IsWindowVisible(window) && ClassOf(window) == window_class) return window;
  }
  return nullptr;
}

// A loaded test machine has been seen to take over 20 s to show a just-started program's window.
constexpr DWORD kProcessWait = 60000;

// True once `done` holds; false when it does not within kProcessWait.
inline bool WaitUntil(const std::function<bool()>& done) {
  for (const ULONGLONG end = GetTickCount64() + kProcessWait; !done(); Sleep(50))
    if (GetTickCount64() > end) return false;
  return true;
}

inline HWND WaitForProcessWindow(DWORD process, const wchar_t* window_class, DWORD ms = kProcessWait) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    if (HWND window = FindProcessWindow(process, window_class)) return window;
    Sleep(50);
  }
  return nullptr;
}

// A real click at a point of the window (xdotool on the X display). With `done`, the click's
// effect: a click on a window still settling is lost now and then on a loaded machine, so the
// click is made again while the effect is missing 5 s after it, up to kProcessWait in all;
// true once the effect holds.
inline bool Click(HWND window, POINT point, const std::function<bool()>& done = nullptr) {
  RECT rect;
  GetWindowRect(window, &rect);
  const POINT screen{rect.left + point.x, rect.top + point.y};
  if (!done) {
    const bool clicked = XClickAt(screen);
    Sleep(300);
    return clicked;
  }
  for (const ULONGLONG end = GetTickCount64() + kProcessWait; GetTickCount64() < end;) {
    XClickAt(screen);
    for (const ULONGLONG next = GetTickCount64() + 5000; GetTickCount64() < next; Sleep(50))
      if (done()) return true;
  }
  return done();
}

inline POINT Content(POINT point) { return POINT{point.x + kShadow, point.y + kShadow}; }

// The pixels of an area of the window, as the screen shows it, that stand out from the colour
// at `background`: the strokes of a text drawn there, their count and the rectangle around them.
struct Strokes {
  int count = 0;
  RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
};

inline Strokes StrokesIn(HWND window, RECT area, POINT background) {
  RECT rect;
  GetWindowRect(window, &rect);
  HDC screen = GetDC(nullptr);
  const COLORREF plain = GetPixel(screen, rect.left + background.x, rect.top + background.y);
  Strokes strokes;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF pixel = GetPixel(screen, rect.left + x, rect.top + y);
      const int difference = std::abs(GetRValue(pixel) - GetRValue(plain)) +
                             std::abs(GetGValue(pixel) - GetGValue(plain)) +
                             std::abs(GetBValue(pixel) - GetBValue(plain));
      if (difference <= 150) continue;
      ++strokes.count;
      strokes.bounds = RECT{std::min(strokes.bounds.left, LONG(x)), std::min(strokes.bounds.top, LONG(y)),
                            std::max(strokes.bounds.right, LONG(x + 1)), std::max(strokes.bounds.bottom, LONG(y + 1))};
    }
  }
  ReleaseDC(nullptr, screen);
  return strokes;
}

// A started program; killed if a test leaves it running.
class Program {
 public:
  explicit Program(const std::wstring& exe) {
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_);
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  bool started() const { return started_; }
  DWORD id() const { return info_.dwProcessId; }
  // The window once shown and settled: clicks that come at once may be lost. When it never
  // shows, what became of the program goes to the test's output.
  HWND Window(const wchar_t* window_class) {
    const DWORD start = GetTickCount();
    HWND window = WaitForProcessWindow(info_.dwProcessId, window_class);
    if (window) {
      Sleep(300);
    } else {
      fwprintf(stderr, L"no %ls window after %lu ms: %ls\n", window_class, GetTickCount() - start, State().c_str());
    }
    return window;
  }
  bool Exited(DWORD ms = kProcessWait) { return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }
  bool WaitUntilIdle() { return WaitForInputIdle(info_.hProcess, kProcessWait) == 0; }
  bool PostQuit() { return PostThreadMessageW(info_.dwThreadId, WM_QUIT, 0, 0) != FALSE; }
  DWORD ExitCode() {
    DWORD code = 12345;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }
  // Whether the program runs, and its top-level windows: class, title, shown or hidden.
  std::wstring State() {
    if (!started_) return L"never started";
    if (Exited(0)) return L"ended with " + std::to_wstring(ExitCode());
    std::wstring state = L"running; its windows:";
    for (HWND window : ProcessWindows(info_.dwProcessId)) {
      state += L" " + ClassOf(window) + L" \"" + TitleOf(window) + (IsWindowVisible(window) ? L"\"" : L"\" (hidden)");
    }
    return state;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// Closes the first message box of the process that appears, noting its caption and text.
struct BoxSeen {
  std::wstring caption;
  std::wstring text;
};

inline BoxSeen CloseMessageBoxOf(DWORD process, DWORD ms = kProcessWait) {
  BoxSeen seen;
  HWND box = WaitForProcessWindow(process, L"#32770", ms);
  if (!box) return seen;
  wchar_t text[512] = L"";
  GetWindowTextW(box, text, 512);
  seen.caption = text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        wchar_t name[64] = L"", value[512] = L"";
        GetClassNameW(child, name, 64);
        GetWindowTextW(child, value, 512);
        if (wcscmp(name, L"Static") == 0 && value[0]) reinterpret_cast<std::wstring*>(param)->assign(value);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen.text));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

// Opens a combo box of the window by a click and clicks the first item of its list; the
// choice is made once the list has closed (a click on a list still settling is repeated).
inline bool ChooseFirstItem(Program& program, HWND window, POINT combo) {
  Click(window, Content(combo));
  HWND popup = WaitForProcessWindow(program.id(), L"ComboWnd", 5000);
  if (!popup) return false;
  RECT list;
  GetWindowRect(popup, &list);
  for (int attempt = 0; attempt < 3; ++attempt) {
    Click(popup, POINT{(list.right - list.left) / 2, 12});
    for (int waited = 0; waited < 2000; waited += 50) {
      if (!IsWindow(popup) || !IsWindowVisible(popup)) return true;
      Sleep(50);
    }
  }
  return false;
}
