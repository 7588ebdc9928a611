// Hostile skins about classes, names and option groups in real windows under Wine: chains of
// classes, classes that double at every level (named many times by one control, or applied
// through an event, at every level it bubbles through), a long class on many controls or
// receivers, words repeated in an event's type and receiver, 100,000 different receivers, a
// missing receiver searched for over and over, thousands of selected options,
// and windows of 100,000 named controls or options that are closed. Each case is bounded in the
// processor time its thread spends from the build to the window's deletion (a loaded machine
// stretches the wall time, not that), with the growth of the process's peak commit.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "BuilderTestSupport.h"
#include "ThreadTime.h"
#include "WindowTestSupport.h"
#include "system/SkinLog.h"
#include "widgets/Option.h"

namespace ui {
namespace {

// The real pointer is put in the screen's top right corner, away from the windows of this and
// the other tests: only the cases' own mouse messages apply their events. Left over a case's
// window, it enters the window again whenever a window of a test running beside this one
// comes and goes over it, and the events are applied once more.
class HostileClassSkins : public FrameworkStarted {
 protected:
  void SetUp() override {
    FrameworkStarted::SetUp();
    ASSERT_TRUE(SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0));
  }
};

TEST_F(HostileClassSkins, EachCaseEndsInBoundedTimeAndMemory) {
  struct Case {
    const char* name;
    std::wstring classes;
    std::wstring body;
    std::function<void(Window*)> act;  // after the window is shown
    ULONGLONG limit_ms;                // processor time from the build to the window's deletion
    bool bounded;                      // a bound of the class lists is met: one or two lines
    size_t commit_mib = 256;           // growth of the peak commit
  };
  const std::wstring doubling = ClassChain(40, 2);  // 2^40 applications unbounded
  const auto move = [](Window* window) {
    SendMessageW(window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  };
  const auto moves = [](Window* window) {
    for (int x = 5; x < 15; ++x) SendMessageW(window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(x, 5));
  };
  const auto receiver = [](int i) { return L"r" + std::to_wstring(i) + L" "; };
  const auto named = [](int i) {
    return L"<Control name=\"r" + std::to_wstring(i) + L"\" height=\"1\"/>";
  };
  const Case cases[] = {
      {"a chain of 3,000 classes", ClassChain(3000, 1), LR"(<Control class="c0"/>)", nullptr,
       2000, true},
      {"classes naming the next twice, 40 deep", doubling, LR"(<Control class="c0"/>)", nullptr,
       2000, true},
      {"one control naming them 20,000 times", doubling,
       LR"(<Control class=")" + Repeated(20000, [](int) { return L"c0 "; }) + LR"("/>)", nullptr,
       2000, true},
      {"a long class named 20,000 times", LongClass(1000000),
       LR"(<Control class=")" + Repeated(20000, [](int) { return L"long "; }) + LR"("/>)", nullptr,
       2000, true},
      {"a long class on 20,000 controls", LongClass(60000),
       Repeated(20000, [](int) { return L"<Control class=\"long\"/>"; }), nullptr, 2000, true},
      {"the same applied by an event", doubling,
       LR"(<VBox name="t"><Event type="mousemove" receiver="t" applyattribute="class=&quot;c0&quot;"/></VBox>)",
       move, 2000, true},
      // The repeated receiver makes one handler.
      {"a long class on 100,000 event receivers", LongClass(60000),
       LR"(<VBox name="t"><Event type="mousemove" receiver=")" +
           Repeated(100000, [](int) { return L"t "; }) + LR"(" applyattribute="class=&quot;long&quot;"/></VBox>)",
       move, 2000, false},
      {"a long class on 200 different event receivers", LongClass(60000),
       LR"(<VBox><Event type="mousemove" receiver=")" + Repeated(200, receiver) +
           LR"(" applyattribute="class=&quot;long&quot;"/></VBox>)" + Repeated(200, named),
       move, 2000, true},
      {"one type and one receiver, each written 1,000 times", L"",
       LR"(<VBox name="t"><Event type=")" + Repeated(1000, [](int) { return L"mousemove "; }) +
           LR"(" receiver=")" + Repeated(1000, [](int) { return L"t "; }) + LR"("/></VBox>)",
       moves, 2000, false, 32},
      {"100,000 different missing receivers", L"",
       LR"(<VBox><Event type="mousemove" receiver=")" + Repeated(100000, receiver) +
           LR"("/></VBox>)",
       moves, 2000, true},
      {"the same bubbled through 240 boxes to ten receivers", doubling,
       Repeated(240, [](int) {
         return LR"(<VBox><BubbledEvent type="mousemove" receiver="r0 r1 r2 r3 r4 r5 r6 r7 r8 r9")"
                LR"( applyattribute="class=&quot;c0&quot;"/>)";
       }) + Repeated(240, [](int) { return L"</VBox>"; }) +
           Repeated(10, [](int i) {
             return L"<Control name=\"r" + std::to_wstring(i) + L"\" height=\"1\"/>";
           }),
       move, 2000, true},
      // The repeated receiver makes one handler.
      {"a missing relative receiver named 20,000 times over 100,000 controls", L"",
       LR"(<VBox><BubbledEvent type="mousemove" receiver=")" +
           Repeated(20000, [](int) { return L"./missing "; }) +
           LR"(" applyattribute="width=&quot;7&quot;"/>)" +
           Repeated(100000, [](int) { return L"<Control/>"; }) + L"</VBox>",
       move, 5000, false},
      {"20,000 different missing relative receivers over 100,000 controls", L"",
       LR"(<VBox><BubbledEvent type="mousemove" receiver=")" +
           Repeated(20000, [](int i) { return L"./missing" + std::to_wstring(i) + L" "; }) +
           LR"(" applyattribute="width=&quot;7&quot;"/>)" +
           Repeated(100000, [](int) { return L"<Control/>"; }) + L"</VBox>",
       move, 5000, true},
      {"2,000 selected options", L"",
       Repeated(2000, [](int) { return L"<Option group=\"g\" selected=\"true\" height=\"1\"/>"; }),
       [](Window* window) {
         int selected = 0;
         for (Control* member : *window->GetOptionGroup(L"g"))
           selected += static_cast<Option*>(member)->IsSelected();
         EXPECT_EQ(selected, 1);
       },
       1000, false},
      {"100,000 named controls", L"",
       Repeated(100000,
                [](int i) { return L"<Control name=\"n" + std::to_wstring(i) + L"\" height=\"1\"/>"; }),
       nullptr, 5000, false},
      {"100,000 options in one group", L"",
       Repeated(100000, [](int) { return L"<Option group=\"g\" height=\"1\"/>"; }), nullptr, 5000,
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    int log_lines = 0;
    const SkinLogSink previous = SetSkinLogSink([&log_lines](const std::wstring&) { ++log_lines; });
    const CommitSampler commit;
    const ULONGLONG start = GetTickCount64(), cpu_start = ThreadCpuMs();
    NativeTestWindow* window = ShowSkinWindow(test.classes, test.body);
    ASSERT_NE(window, nullptr);
    const ULONGLONG built = GetTickCount64();
    PumpFor(100);
    if (test.act) test.act(window);
    const ULONGLONG closing = GetTickCount64();
    DestroyWindow(window->GetHWND());
    delete window;
    const ULONGLONG end = GetTickCount64(), cpu = ThreadCpuMs() - cpu_start;
    SetSkinLogSink(previous);
    const size_t grown = commit.PeakGrowth();
    std::printf("%-42s build and show %5llu ms, close %5llu ms, all %5llu ms (processor %5llu ms), "
                "peak commit +%zu MiB, %d log lines\n",
                test.name, built - start, end - closing, end - start, cpu, grown >> 20, log_lines);
    EXPECT_LT(cpu, test.limit_ms);
    EXPECT_LT(grown, test.commit_mib << 20);
    if (test.bounded) {
      EXPECT_GE(log_lines, 1);
    }
    EXPECT_LE(log_lines, 2);
  }
}

}  // namespace
}  // namespace ui
