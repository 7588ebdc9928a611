// Hostile skins in real windows under Wine: class and event loops, thousands of selected
// options, images above the pixel budget, a huge cached control, a data provider that removes
// controls while they are bound, and a 10 MiB paste. None may crash or hang: the processor
// time of the test's thread and the process's memory stay bounded.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "FileBytes.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"
#include "TestImages.h"
#include "ThreadTime.h"
#include "WindowTestSupport.h"
#include "builder/WindowBuilder.h"
#include "widgets/edit/RichEdit.h"
#include "widgets/list/VirtualListBox.h"

namespace ui {
namespace {

// Removes the last item control of its list while binding, down to a few.
class RemovingProvider : public VirtualListDataProvider {
 public:
  // Each item is a plain Control with nothing to bind.
  Control* MakeItemControl() override { return new Control(); }
  void BindItemControl(Control*, int) override {
    // Binding shrinks the list while it is being bound, one item per bind, until three remain.
    if (list && list->GetCount() > 3) list->RemoveAt(list->GetCount() - 1);
  }
  // The count stays 100000 whatever the binding removes, so the provider and the list disagree.
  int GetItemCount() override { return 100000; }
  VirtualListBox* list = nullptr;
};

class HostileSkins : public FrameworkStarted {
 protected:
  void SetUp() override {
    FrameworkStarted::SetUp();
    GlobalManager::SetResourcePath(folder_.path() + L"\\");
    // This is the image that the "images above the budget" case uses as its bkimage.
    WriteBytes(folder_.File(L"huge.png"), PngAnnouncing(40000, 40000));
  }
  void TearDown() override {
    GlobalManager::SetResourcePath(L"");
    FrameworkStarted::TearDown();
  }
  TempFolder folder_;
};

std::wstring Options(int count) {
  std::wstring options;
  // All the options share group "g" and each claims to be selected, so the framework must settle
  // which one stays selected. Each is 1 px high, so 2,000 of them fit in a small window.
  for (int i = 0; i < count; ++i) options += L"<Option group=\"g\" selected=\"true\" height=\"1\"/>";
  return options;
}

TEST_F(HostileSkins, NoneCrashesHangsOrTakesUnboundedMemory) {
  struct Case {
    const char* name;
    std::wstring classes;
    std::wstring body;
    std::function<void(NativeTestWindow*)> act;  // after the window is shown
  };
  // Class "a" applies class "a" again, which makes a self-reference.
  const std::wstring loop = LR"(<Class name="a" value="class=&quot;a&quot;"/>)";
  const Case cases[] = {
      {"class naming itself", loop, LR"(<Control class="a"/>)", nullptr},
      {"classes naming each other",
       LR"(<Class name="a" value="class=&quot;b&quot;"/><Class name="b" value="class=&quot;a&quot;"/>)",
       LR"(<Control class="a"/>)", nullptr},
      {"the loop applied by an event", loop,
       LR"(<Control name="t"/><Event type="mousemove" receiver="t" applyattribute="class=&quot;a&quot;"/>)",
       [](NativeTestWindow* window) {
         // Two moves at different points, so the event that reapplies the looping class can fire
         // more than once.
         SendMessageW(window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
         SendMessageW(window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));
       }},
      {"2,000 selected options", L"", Options(2000), nullptr},
      {"images above the budget", L"",
       LR"(<Control bkimage="huge.png" height="20"/><Control cache="true" width="23000" height="23000"/>)",
       nullptr},
      {"a provider removing while binding", L"", LR"(<VirtualListBox name="v" vscrollbar="true"/>)",
       [](NativeTestWindow* window) {
         auto* list = dynamic_cast<VirtualListBox*>(window->FindControlByName(L"v"));
         ASSERT_NE(list, nullptr);
         RemovingProvider provider;
         provider.list = list;
         list->SetDataProvider(&provider);
         list->SetElementHeight(20);
         list->InitElement(30);
         // 100000 items at 20 px make 2,000,000 px, so 1999000 is near the end, and 0 jumps back
         // from deep in the list.
         for (int scroll : {4000, 100000, 0, 1999000}) {
           list->SetScrollPosY(scroll);
           PumpFor(20);
         }
         list->SetDataProvider(nullptr);
       }},
      {"a 10 MiB paste", L"", LR"(<RichEdit name="e" multiline="false" autohscroll="true"/>)",
       [](NativeTestWindow* window) {
         auto* edit = dynamic_cast<RichEdit*>(window->FindControlByName(L"e"));
         ASSERT_NE(edit, nullptr);
         // 10 << 20 is 10,485,760 characters.
         ASSERT_TRUE(RichEdit::SetClipboardText(std::wstring(10 << 20, L'p')));
         edit->TxSendMessage(WM_PASTE, 0, 0, nullptr);
         // The single-line edit is expected to cut the paste to 32767 characters.
         EXPECT_EQ(edit->GetText().size(), 32767u);
       }},
  };
  // One sampler spans every case, and its peak is read after each case.
  const CommitSampler commit;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Wall time is only printed, because the fixed pumps add about 350 ms; only processor time is
    // checked.
    const ULONGLONG start = GetTickCount64(), cpu_start = ThreadCpuMs();
    NativeTestWindow* window = ShowSkinWindow(test.classes, test.body);
    ASSERT_NE(window, nullptr);
    PumpFor(200);
    if (test.act) test.act(window);
    PumpFor(100);
    DestroyWindow(window->GetHWND());
    // Pumping after DestroyWindow lets the destroy messages run before the object is deleted.
    PumpFor(50);
    delete window;
    const ULONGLONG took = GetTickCount64() - start, cpu = ThreadCpuMs() - cpu_start;
    const size_t grown = commit.PeakGrowth();
    std::printf("%-36s %6llu ms (processor %6llu ms), peak commit +%zu MiB\n", test.name, took, cpu,
                grown >> 20);
    // The bounds are 30 s of this thread's processor time and 512 MiB of commit growth.
    EXPECT_LT(cpu, 30000u);
    EXPECT_LT(grown, size_t{512} << 20);
  }
}

}  // namespace
}  // namespace ui
