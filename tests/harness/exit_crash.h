// Shared by the exit-crash program and its library: an object whose destructor dies with a stack
// pointer Wine cannot use when ORVANE_CRASH_AT_EXIT names its place.
#pragma once

void CrashIfChosen(const wchar_t* where);

struct CrashingDestructor {
  const wchar_t* where;
  ~CrashingDestructor() { CrashIfChosen(where); }
};
