// A library of the exit-crash program linked after the test main: the startup code builds its
// static object ("library") before the test main's default-priority statics and the program's,
// so only the test main's first priority registers the exit-path marker before that object.
#include <cstdlib>
#include <cwchar>

#include "exit_crash.h"

void CrashIfChosen(const wchar_t* where) {
  const wchar_t* chosen = _wgetenv(L"ORVANE_CRASH_AT_EXIT");
  if (chosen && std::wcscmp(chosen, where) == 0)
    asm volatile("xor %%esp, %%esp\n\tpush %%rax" ::: "memory");  // rsp = 0
}

namespace {

CrashingDestructor library_object{L"library"};

}  // namespace
