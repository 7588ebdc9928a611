/*
 * Maps spoken phrases to programs to start: two built-in phrases plus the commands read from a
 * text-format file in the app-data folder, each stored in commands_ as an action that calls Run.
 * Match scans commands_ for the first key contained in a sentence and returns that key with its
 * action, and running the action hands the file to the shell-execute function, which tests can
 * replace. LoadFrom must run before Match finds anything. The actions capture this, so the helper
 * must outlive every AICommand it returns.
 */
#include "AIHelper.h"

#include <shellapi.h>

#include <optional>

#include "SettingsStore.h"
#include "TraceMessage.h"
#include "tessik/TessikService.h"

// Defaults to the real ShellExecuteW; SetShellExecute swaps in another function, such as a
// recorder in tests.
CAIHelper::CAIHelper() : shellExecute_(&ShellExecuteW) {}

void CAIHelper::SetShellExecute(ShellExecuteFunction shellExecute) {
  shellExecute_ = std::move(shellExecute);
}

bool CAIHelper::Load() { return LoadFrom(GetAppDataFolder()); }

bool CAIHelper::LoadFrom(const std::wstring& folder) {
  // The built-ins are written first so that a file command with the same phrase overwrites them
  // rather than being overwritten.
  commands_[L"打开计算器"] = [this] { return Run(kRunBuiltIn, L"calc", {}); };
  commands_[L"打开记事本"] = [this] { return Run(kRunBuiltIn, L"notepad", {}); };
  // A missing or unparsable file clears config_ and leaves only the built-ins, yet LoadFrom still
  // returns true, so a caller never sees a failed load.
  if (!LoadProtoFile(folder + L"\\" + kFileName, &config_, kProtoFileText)) {
    TraceMessage(kTraceError, L"CAIHelper Fail to load config file:%s", kFileName);
    config_.Clear();
    return true;
  }
  AddFileEntries();
  return true;
}

void CAIHelper::AddFileEntries() {
  std::optional<std::wstring> catch_all_exe;  // of the last command without a phrase, the one kept
  for (const auto& ability : config_.ai_ability()) {
    const std::wstring name = CTessikService::StringToWString(ability.name());
    const std::wstring exe = CTessikService::StringToWString(ability.exe());
    if (name.empty()) catch_all_exe = exe;
    // Assignment by key means a later ability with the same phrase replaces an earlier one; the
    // last empty-name command is the one left under L"".
    commands_[name] = [this, exe] { return Run(kRunFileEntry, exe, {}); };
  }
  if (catch_all_exe) {
    // An empty phrase occurs in every sentence and sorts first, so it runs for each one.
    // Said once per load, however many such commands the file has.
    TraceMessage(kTraceWarning, L"CAIHelper Command without phrase catches every sentence, exe:%s",
                 catch_all_exe->c_str());
  }
}

// The first key in commands_' iteration order that occurs anywhere in text wins. When several
// occur, the earliest key decides. The empty key occurs in every text, including the empty one.
bool CAIHelper::Match(const std::wstring& text, AICommand& result) const {
  for (const auto& [name, action] : commands_) {
    if (text.find(name) != std::wstring::npos) {
      result = {name, action};
      return true;
    }
  }
  return false;
}

bool CAIHelper::Run(int mode, const std::wstring& file,
                    const std::vector<std::wstring>& parameters) {
  // An unknown mode returns false before anything is traced or started.
  if (mode != kRunFileEntry && mode != kRunBuiltIn) return false;
  std::wstring joined;
  // Each parameter is followed by a space: {"-a", "b"} becomes "-a b ", and no parameters give "".
  for (const std::wstring& parameter : parameters) joined += parameter + L" ";
  TraceMessage(kTraceDebug, L"AIFunc Run:[%s] Params:[%s]", file.c_str(), joined.c_str());
  const HINSTANCE result =
      shellExecute_(nullptr, L"open", file.c_str(), joined.c_str(), nullptr, SW_SHOW);
  // ShellExecuteW reports failure with a value of 32 or less, so exactly 32 counts as a failure.
  if (reinterpret_cast<INT_PTR>(result) <= 32) {
    TraceMessage(kTraceError, L"AIFunc Run Fail:[%s] Params:[%s]", file.c_str(), joined.c_str());
    return false;
  }
  return true;
}
