// A test program that passes, then dies on its way out with a stack pointer Wine cannot use: Wine
// reports no exception and dies of a segmentation fault (status 139), as it does itself now and
// then in a process's teardown. ORVANE_CRASH_AT_EXIT says where it dies: "static" (a static
// object's destructor), "library" (one of a library linked after the test main, built first),
// "local" (a function-local static's, built by the test), "atexit" (a handler the test
// registered); unset, it ends normally.
#include <gtest/gtest.h>

#include <cstdlib>

#include "exit_crash.h"

namespace {

CrashingDestructor static_object{L"static"};

TEST(ExitCrash, PassesThenDiesOnItsWayOut) {
  static CrashingDestructor local{L"local"};
  ASSERT_EQ(std::atexit([] { CrashIfChosen(L"atexit"); }), 0);
}

}  // namespace
