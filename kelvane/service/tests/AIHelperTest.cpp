/*
 * Tests CAIHelper's loading, matching and running against command files written into a temporary
 * folder, with shell execution replaced by a recorder so that nothing starts except in the last
 * test. The fixture writes the file and calls LoadFrom, then Started matches a sentence, runs its
 * action and reads back the file the recorder saw. TraceCapture checks the warning and error lines
 * that each path emits. The final test starts the stub program for real and waits on an event that
 * the stub sets.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AIHelper.h"
#include "FileBytes.h"
#include "TempFolder.h"
#include "TraceCapture.h"

namespace {

// Phrases as GBK bytes, the way the file stores them.
const char kPaintGbk[] = "\xb4\xf2\xbf\xaa\xbb\xad\xcd\xbc";           // 打开画图
const char kNotepadGbk[] = "\xb4\xf2\xbf\xaa\xbc\xc7\xca\xc2\xb1\xbe";  // 打开记事本

// One recorded call; the window and directory arguments are dropped.
struct ShellCall {
  std::wstring verb, file, parameters;
  INT show;
};

class AIHelperTest : public testing::Test {
 protected:
  AIHelperTest() {
    // The recorder returns shellResult_ as the instance handle: the default 42 is above 32, so Run
    // succeeds, and setting it to 32 makes Run fail.
    helper_.SetShellExecute([this](HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                   LPCWSTR, INT show) {
      calls_.push_back({verb, file, parameters, show});
      return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(shellResult_));
    });
  }

  void WriteCommands(const std::string& text) {
    // Binary mode writes the bytes unchanged, so CRLF line endings and the GBK phrases reach the
    // loader exactly as given.
    std::ofstream(std::filesystem::path(folder_.File(CAIHelper::kFileName)), std::ios::binary)
        << text;
  }

  // The file the matched command opens; empty when nothing matches.
  std::wstring Started(const std::wstring& sentence) {
    AICommand command;
    if (!helper_.Match(sentence, command)) return L"";
    // Cleared just before the action runs, so the last recorded call is this action's own; "?"
    // marks an action that returned without calling the shell.
    calls_.clear();
    // The action returns Run's bool, and true compares equal to 1.
    EXPECT_EQ(command.action(), 1);
    return calls_.empty() ? L"?" : calls_.back().file;
  }

  TraceCapture trace_;
  TempFolder folder_;
  CAIHelper helper_;
  std::vector<ShellCall> calls_;
  int shellResult_ = 42;
};

TEST_F(AIHelperTest, FileCommandsJoinAndOverrideTheBuiltIns) {
  // The file uses CRLF endings and ends with a '#' line. The source text "C:\\\\notes.txt" puts
  // C:\\notes.txt in the file, which the loaded command must read as C:\notes.txt for the case
  // table to pass.
  WriteCommands(std::string("ai_ability {\r\n  name: \"") + kPaintGbk +
                "\"\r\n  exe: \"mspaint\"\r\n}\r\nai_ability {\r\n  name: \"" + kNotepadGbk +
                "\"\r\n  exe: \"C:\\\\notes.txt\"\r\n}\r\n# the end of the list\r\n");
  ASSERT_TRUE(helper_.LoadFrom(folder_.path()));

  struct Case {
    const wchar_t* sentence;
    const wchar_t* started;
  };
  const Case cases[] = {
      {L"请帮我打开画图吧", L"mspaint"},
      {L"现在打开记事本", L"C:\\notes.txt"},           // the file overrides the built-in
      {L"打开计算器", L"calc"},                        // built-ins stay
      {L"打开记事本然后打开计算器", L"calc"},          // 计 (U+8BA1) sorts before 记 (U+8BB0)
      {L"打开计算机", L""},                            // no phrase occurs
  };
  for (const Case& c : cases) EXPECT_EQ(Started(c.sentence), c.started) << c.sentence;
}

// The empty phrase occurs in every sentence and sorts before every other key.
TEST_F(AIHelperTest, ACommandWithoutPhraseCatchesEverySentence) {
  // The empty name becomes the key L"". Because that key occurs in every sentence and comes first,
  // even the sentence containing the paint phrase starts cmd.
  WriteCommands(std::string("ai_ability {\n  name: \"") + kPaintGbk +
                "\"\n  exe: \"mspaint\"\n}\nai_ability {\n  name: \"\"\n  exe: \"cmd\"\n}\n");
  ASSERT_TRUE(helper_.LoadFrom(folder_.path()));
  for (const wchar_t* sentence : {L"请帮我打开画图吧", L"打开计算器", L"随便说点什么", L""}) {
    EXPECT_EQ(Started(sentence), L"cmd") << sentence;
  }
  EXPECT_TRUE(trace_.Has(kTraceWarning, L"CAIHelper Command without phrase catches every sentence, exe:cmd"));
}

// However many commands have no phrase, the load warns once, naming the one kept: the last.
TEST_F(AIHelperTest, CommandsWithoutPhraseAreWarnedOncePerLoad) {
  std::string file;
  for (const char* exe : {"first", "second", "third"}) {
    file += std::string("ai_ability {\n  name: \"\"\n  exe: \"") + exe + "\"\n}\n";
  }
  WriteCommands(file);
  ASSERT_TRUE(helper_.LoadFrom(folder_.path()));
  // All three commands share the key L"", each overwriting the one before, so "third" is left.
  EXPECT_EQ(Started(L"随便说点什么"), L"third");
  int warnings = 0;
  for (const auto& line : trace_.Lines()) {
    // rfind(prefix, 0) == 0 is a starts-with test; it counts every matching line whatever its
    // level.
    warnings += line.second.rfind(L"CAIHelper Command without phrase", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(warnings, 1) << trace_.Text();
  EXPECT_TRUE(trace_.Has(kTraceWarning, L"CAIHelper Command without phrase catches every sentence, exe:third"));
}

TEST_F(AIHelperTest, MissingOrBrokenFileKeepsTheBuiltIns) {
  // The empty entry writes nothing, so the file is missing. The second entry is broken text
  // because exe has no value.
  const std::string files[] = {"", "ai_ability { name: \"x\" exe: }"};
  for (const std::string& file : files) {
    // A fresh helper each round, so the built-ins come from this load alone. Its shell function is
    // the real one, but only Match is called, so nothing starts.
    CAIHelper helper;
    if (!file.empty()) WriteCommands(file);
    EXPECT_TRUE(helper.LoadFrom(folder_.path()));
    AICommand command;
    EXPECT_TRUE(helper.Match(L"打开记事本", command));
    EXPECT_EQ(command.name, L"打开记事本");
    // "x" is the broken file's only phrase; no match shows that nothing from that file was
    // half-loaded.
    EXPECT_FALSE(helper.Match(L"x", command));  // nothing of the broken file
  }
  EXPECT_EQ(trace_.Count(L"CAIHelper Fail to load config file:AIAbilities.prototxt"), 2);
  // The user's file is never moved or copied: nothing saves it.
  EXPECT_EQ(ReadBytes(folder_.File(CAIHelper::kFileName)), files[1]);
  // The folder holds exactly the one file written, so the load made no backup or copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(AIHelperTest, RunOpensTheFileAndReportsFailure) {
  EXPECT_TRUE(helper_.Run(CAIHelper::kRunFileEntry, L"report.txt", {L"-a", L"b"}));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].verb, L"open");
  EXPECT_EQ(calls_[0].parameters, L"-a b ");
  EXPECT_EQ(calls_[0].show, SW_SHOW);
  EXPECT_TRUE(trace_.Has(kTraceDebug, L"AIFunc Run:[report.txt] Params:[-a b ]"));

  // 32 is the boundary value that ShellExecute treats as failure.
  shellResult_ = 32;
  EXPECT_FALSE(helper_.Run(CAIHelper::kRunBuiltIn, L"calc", {}));
  EXPECT_TRUE(trace_.Has(kTraceError, L"AIFunc Run Fail:[calc] Params:[]"));
  EXPECT_FALSE(helper_.Run(2, L"calc", {}));
  // The first Run and the calc Run each recorded a call; mode 2, which is neither constant,
  // recorded none.
  EXPECT_EQ(calls_.size(), 2u);  // the unknown mode starts nothing
}

TEST(AIHelperShellTest, RunStartsARealProgram) {
  TraceCapture trace;
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The stub program is expected beside the test executable.
  const std::wstring stub = std::filesystem::path(path).parent_path() / L"ai_stub.exe";
  // The process id in the name keeps tests running at the same time from sharing one event.
  const std::wstring eventName = L"OrvaneAIStub" + std::to_wstring(GetCurrentProcessId());
  // Manual-reset and unsignaled: only the stub's SetEvent can satisfy the wait, and a signal set
  // before the wait stays set.
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());

  CAIHelper helper;
  // The event name is the only parameter, which the stub reads as argv[1]; the trailing space from
  // joining adds no argument.
  EXPECT_TRUE(helper.Run(CAIHelper::kRunFileEntry, stub, {eventName}));
  EXPECT_EQ(WaitForSingleObject(started, 10000), WAIT_OBJECT_0);
  // A file that doesn't exist makes the real ShellExecuteW fail, and Run returns false.
  EXPECT_FALSE(helper.Run(CAIHelper::kRunFileEntry, stub + L".missing", {}));
  CloseHandle(started);
}

}  // namespace
