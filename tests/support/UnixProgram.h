// Runs a Unix program (xdotool, ln, find) from a Windows test under Wine, through Wine's
// `start /unix`, and the real pointer through xdotool. start returns once the program is
// started, never waiting for its end (not even with /wait), and now and then fails to start it
// ("找不到文件。", a failing exit status).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"

// Starts the program of the Unix path with its arguments; true when start reports it started.
// start itself is given at most 30 s.
inline bool StartUnixProgram(const std::wstring& command) {
  std::wstring line = L"start.exe /unix " + command;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  DWORD code = 1;
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

// Runs the program; a start that failed is made again, up to 60 s in all. Without `done`, true
// once a start succeeded. With `done`, the program's effect, it is judged by that instead:
// polled for 5 s after each start, the program started again while it is missing (a start
// that failed, or a program that was started but did not do its work), and true once it holds.
inline bool RunUnixProgram(const std::wstring& command, const std::function<bool()>& done = nullptr) {
  const ULONGLONG end = GetTickCount64() + 60000;
  for (;;) {
    if (StartUnixProgram(command)) {
      if (!done) return true;
      for (const ULONGLONG next = GetTickCount64() + 5000;; Sleep(20)) {
        if (done()) return true;
        if (GetTickCount64() >= next) break;
      }
    } else {
      Sleep(200);
    }
    if (GetTickCount64() >= end) return done && done();
  }
}

// Runs xdotool on the X display.
inline bool RunXdotool(const std::string& arguments, const std::function<bool()>& done = nullptr) {
  return RunUnixProgram(L"/usr/bin/xdotool " + std::wstring(arguments.begin(), arguments.end()), done);
}

inline std::string XdotoolMove(POINT screen) {
  return "mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y);
}

inline bool PointerAt(POINT screen) {
  POINT now{};
  return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

// Moves the real pointer to a screen point; true once it is there. xdotool's --sync waits for
// the pointer to move, 15 s for one already at the point: that one is moved off it first.
inline bool XMoveTo(POINT screen) {
  if (PointerAt(screen) && !XMoveTo(POINT{screen.x + 1, screen.y})) return false;
  return RunXdotool(XdotoolMove(screen), [screen] { return PointerAt(screen); });
}

// A real click at a screen point; true once xdotool has sent it. The pointer goes next to the
// point first, so that its arrival at the point tells that the xdotool run which clicks there
// next has done its work. What the click does is the caller's to wait for.
inline bool XClickAt(POINT screen, int button = 1) {
  return XMoveTo(POINT{screen.x + 1, screen.y}) &&
         RunXdotool(XdotoolMove(screen) + " click " + std::to_string(button),
                    [screen] { return PointerAt(screen); });
}

// The Unix path Wine gives a Windows path (bytes in the Unix locale's encoding); empty where
// Wine does not answer.
inline std::string UnixPathOf(const std::wstring& path) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unix_file_name ? unix_file_name(path.c_str()) : nullptr;
  if (!name) return std::string();
  const std::string bytes(name);
  HeapFree(GetProcessHeap(), 0, name);
  return bytes;
}

// The files called `name` under `folder`, as the Unix side lists them: their Unix paths, byte
// for byte as on disk (find(1), given only ASCII words). `folder` and the temporary folder
// have ASCII names.
inline std::vector<std::string> UnixFilesNamed(const std::wstring& folder, const std::string& name) {
  const std::string root = UnixPathOf(folder);
  wchar_t temp[MAX_PATH], list[MAX_PATH];
  if (root.empty() || !GetTempPathW(MAX_PATH, temp) || !GetTempFileNameW(temp, L"fnd", 0, list)) return {};
  DeleteFileW(list);
  const auto wide = [](const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); };
  // Depth first: the folder itself comes last, when the list is complete.
  const std::wstring command = L"/usr/bin/find " + wide(root) + L" -depth ( -name " + wide(name) + L" -o -path " +
                               wide(root) + L" ) -fprint " + wide(UnixPathOf(list));
  std::string found;
  RunUnixProgram(command, [&] {
    found = ReadBytes(list);
    return found.size() > root.size() && found.compare(found.size() - root.size() - 1, std::string::npos,
                                                       root + "\n") == 0;
  });
  DeleteFileW(list);
  std::vector<std::string> paths;
  for (size_t at = 0, end; (end = found.find('\n', at)) != std::string::npos; at = end + 1)
    if (found.compare(at, end - at, root) != 0) paths.push_back(found.substr(at, end - at));
  return paths;
}
