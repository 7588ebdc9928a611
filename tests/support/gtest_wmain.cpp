// Entry point of every Windows test executable (built with -municode).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const wchar_t* ResultFile() { return _wgetenv(L"ORVANE_TEST_RESULT_FILE"); }

bool reported = false;

// The runner learns the result from this file: under Wine a crash may still exit with 0.
void ReportResult(int result) {
  const wchar_t* path = ResultFile();
  if (!path) return;
  if (FILE* file = _wfopen(path, L"w")) {
    std::fprintf(file, "%d", result);
    std::fclose(file);
    reported = true;
  }
}

// Wine dies of a segmentation fault with nothing said both when our code runs on a stack pointer
// it cannot use and, now and then, in its own teardown of a process; the runner tells the two
// apart by this line, added to the result when the last exit handler of the process ran. Only
// a process that reported its result adds it, not a child that inherited the variable and ended
// another way.
void MarkExitPathEnd() {
  const wchar_t* path = ResultFile();
  if (!reported || !path) return;
  if (FILE* file = _wfopen(path, L"ab")) {
    std::fputs("\nexit path ended", file);
    std::fclose(file);
  }
}

// Registered before any static object of the program is built (101 is the first priority a
// program may take), so it runs after every static destructor and every other atexit handler.
__attribute__((constructor(101))) void RegisterExitPathEnd() { std::atexit(MarkExitPathEnd); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  ReportResult(result);
  return result;
}
