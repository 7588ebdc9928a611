// The processor time of the calling thread: a bound on the work a test's code does, which a
// loaded machine stretches far less than the wall clock.
#pragma once

#include <windows.h>

// User and kernel time of the calling thread, in ms.
inline ULONGLONG ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return (ticks(kernel) + ticks(user)) / 10000;
}
