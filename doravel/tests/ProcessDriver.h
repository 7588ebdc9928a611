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
#include <mutex>
#include <string>
#include <thread>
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

inline std::wstring Describe(HWND window) {
  if (!window) return L"(none)";
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  RECT rect{};
  GetWindowRect(window, &rect);
  wchar_t text[200];
  swprintf(text, 200, L"%ls of process %lu at %ld,%ld-%ld,%ld%ls%ls", ClassOf(window).c_str(), process, rect.left,
           rect.top, rect.right, rect.bottom, IsWindowVisible(window) ? L"" : L" hidden",
           IsWindowEnabled(window) ? L"" : L" disabled");
  return text;
}

// Where the pointer is, the window Wine puts under it and under the point, and the input
// state of the window's thread and of the foreground window's thread.
inline std::wstring PointerReport(HWND window, POINT screen) {
  POINT cursor{};
  GetCursorPos(&cursor);
  std::wstring report = L"pointer at " + std::to_wstring(cursor.x) + L"," + std::to_wstring(cursor.y) +
                        L" over " + Describe(WindowFromPoint(cursor)) + L"; click point " +
                        std::to_wstring(screen.x) + L"," + std::to_wstring(screen.y) + L" over " +
                        Describe(WindowFromPoint(screen)) + L"; target " + Describe(window);
  for (HWND thread_of : {window, GetForegroundWindow()}) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!thread_of || !GetGUIThreadInfo(GetWindowThreadProcessId(thread_of, nullptr), &info)) continue;
    report += L"; thread of " + Describe(thread_of) + L": active " + Describe(info.hwndActive) + L", focus " +
              Describe(info.hwndFocus) + L", capture " + Describe(info.hwndCapture);
  }
  return report + L"; left button " + (GetAsyncKeyState(VK_LBUTTON) < 0 ? L"down" : L"up");
}

// The left button's presses and releases as Wine takes them in, seen by a low-level mouse hook
// on a thread of the test, each with the window under its point then.
class MouseWatch {
 public:
  struct Press {
    POINT point;
    bool down;
    std::wstring under;
  };
  MouseWatch() {
    thread_ = std::thread([this] {
      watch_ = this;
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
      thread_id_ = GetCurrentThreadId();
      HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, &MouseWatch::Hook, GetModuleHandleW(nullptr), 0);
      SetEvent(ready_);
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      if (hook) UnhookWindowsHookEx(hook);
    });
    WaitForSingleObject(ready_, INFINITE);
  }
  ~MouseWatch() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
  }
  MouseWatch(const MouseWatch&) = delete;
  MouseWatch& operator=(const MouseWatch&) = delete;

  std::vector<Press> Presses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return presses_;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
      const POINT point = reinterpret_cast<const MSLLHOOKSTRUCT*>(data)->pt;
      Press press{point, message == WM_LBUTTONDOWN, Describe(WindowFromPoint(point))};
      std::lock_guard<std::mutex> lock(watch_->mutex_);
      watch_->presses_.push_back(press);
    }
    return CallNextHookEx(nullptr, code, message, data);
  }
  static inline MouseWatch* watch_ = nullptr;  // one watch at a time
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD thread_id_ = 0;
  std::mutex mutex_;
  std::vector<Press> presses_;
  std::thread thread_;
};

// The screen's pixels in a rectangle of the window, now.
inline std::vector<DWORD> Picture(HWND window, RECT area) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<DWORD> pixels(size_t(std::max(width, 0)) * std::max(height, 0));
  if (pixels.empty()) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left + area.left, rect.top + area.top, SRCCOPY);
  GdiFlush();
  std::copy_n(static_cast<const DWORD*>(bits), pixels.size(), pixels.begin());
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// True once `holds` is true and the window's place and picture are the same at two looks in a
// row, so no fade or move is under way (under Wine a layered window fades in from black, its
// text passing through the colour of its background on the way).
inline bool WaitUntilSettled(HWND window, const std::function<bool()>& holds) {
  RECT seen{};
  std::vector<DWORD> shown;
  return WaitUntil([&] {
    RECT rect{};
    if (!IsWindow(window) || !GetWindowRect(window, &rect)) return false;
    const bool held = holds();
    std::vector<DWORD> picture = Picture(window, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top});
    const bool same = EqualRect(&rect, &seen) && picture == shown;
    seen = rect;
    shown.swap(picture);
    return same && held;
  });
}

// Whether Wine hands a click at the screen point to the window: the window (or a child of it)
// is the one under the point, shown and enabled, and so is its top-level window; and no other
// window holds the capture of the foreground thread, to which Wine would give the click.
inline bool TakesClickAt(HWND window, POINT screen) {
  HWND under = WindowFromPoint(screen);
  HWND top = GetAncestor(window, GA_ROOT);
  GUITHREADINFO front{};
  front.cbSize = sizeof(front);
  HWND foreground = GetForegroundWindow();
  if (foreground && GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &front) && front.hwndCapture &&
      front.hwndCapture != window && !IsChild(window, front.hwndCapture))
    return false;
  return (under == window || IsChild(window, under)) && IsWindowVisible(window) && IsWindowEnabled(window) &&
         IsWindowEnabled(top);
}

// A real click at a point of the window (xdotool on the X display), made once, when the window
// is ready for it as Wine sees it: the pointer rests on the point, Wine puts the window there,
// shown and enabled, and the window holds still (its rectangle and what the screen shows of it
// the same at two looks in a row, so no fade or move is under way). `ready`, when given, runs
// then, just before the click. The effect `done` must be missing until the click; true once it
// holds, within kProcessWait. The click is made again only when Wine never took it in: a
// low-level mouse hook saw no press and release at the point.
inline bool Click(HWND window, POINT point, const std::function<bool()>& done,
                  const std::function<void()>& ready = nullptr) {
  MouseWatch watch;
  POINT screen{};
  for (;;) {
    const bool still = WaitUntilSettled(window, [&] {
      RECT rect{};
      GetWindowRect(window, &rect);
      screen = POINT{rect.left + point.x, rect.top + point.y};
      return (PointerAt(screen) || XMoveTo(screen)) && PointerAt(screen) && TakesClickAt(window, screen);
    });
    if (!still) {
      fwprintf(stderr, L"not ready for a click: %ls\n", PointerReport(window, screen).c_str());
      return false;
    }
    if (ready) ready();
    if (done()) {
      fwprintf(stderr, L"the click's effect holds before the click\n");
      return false;
    }
    const size_t before = watch.Presses().size();
    if (!RunXdotool("click 1")) return false;
    const bool taken = WaitUntil([&] {
      const std::vector<MouseWatch::Press> presses = watch.Presses();
      bool down = false;
      for (size_t i = before; i < presses.size(); ++i) {
        const bool here = presses[i].point.x == screen.x && presses[i].point.y == screen.y;
        if (here && presses[i].down) down = true;
        if (here && !presses[i].down && down) return true;
      }
      return false;
    });
    if (taken) break;
    fwprintf(stderr, L"Wine never took the click in; made again\n");
  }
  if (WaitUntil(done)) return true;
  std::wstring presses;
  for (const MouseWatch::Press& press : watch.Presses())
    presses += std::wstring(press.down ? L" down " : L" up ") + std::to_wstring(press.point.x) + L"," +
               std::to_wstring(press.point.y) + L" over " + press.under + L";";
  fwprintf(stderr, L"the click had no effect: %ls; the hook saw:%ls\n", PointerReport(window, screen).c_str(),
           presses.c_str());
  return false;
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
  // The window once shown. When it never shows, what became of the program goes to the
  // test's output.
  HWND Window(const wchar_t* window_class) {
    const DWORD start = GetTickCount();
    HWND window = WaitForProcessWindow(info_.dwProcessId, window_class);
    if (!window)
      fwprintf(stderr, L"no %ls window after %lu ms: %ls\n", window_class, GetTickCount() - start, State().c_str());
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

// Opens a combo box of the window by a click and clicks the first item of its list; true once
// the list has closed.
inline bool ChooseFirstItem(Program& program, HWND window, POINT combo) {
  HWND popup = nullptr;
  if (!Click(window, Content(combo), [&] { return (popup = FindProcessWindow(program.id(), L"ComboWnd")) != nullptr; }))
    return false;
  RECT list;
  GetWindowRect(popup, &list);
  return Click(popup, POINT{(list.right - list.left) / 2, 12}, [&] { return !IsWindow(popup) || !IsWindowVisible(popup); });
}
