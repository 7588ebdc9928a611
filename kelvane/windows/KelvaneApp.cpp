#include "KelvaneApp.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "KelvaneDlg.h"
#include "StoreLog.h"
#include "TraceMessage.h"
#include "mfc/AfxRichEdit.h"
#include "mfc/AfxShellManager.h"
#include "mfc/AfxVisualManager.h"
#include "skivra/Skivra.h"
#include "tessik/TessikService.h"

CKelvaneApp theApp;

std::vector<CWinApp::CommandEntry> CKelvaneApp::GetCommandMap() const {
  return {{ID_HELP, &CWinApp::OnHelp}};
}

namespace {

constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongNetworkPrefix[] = L"\\\\?\\UNC\\";

// The folder's short name (8.3 pieces), in the plain form a current directory takes; empty
// when the file system has none. Asked in the \\?\ form, which Windows takes past MAX_PATH.
std::wstring ShortFolderName(const std::wstring& folder) {
  std::wstring asked = folder;
  if (asked.compare(0, 2, L"\\\\") != 0) asked = kLongPrefix + asked;
  else if (asked.compare(0, 4, kLongPrefix) != 0) asked = kLongNetworkPrefix + asked.substr(2);
  std::vector<wchar_t> name(32768);
  const DWORD length = GetShortPathNameW(asked.c_str(), name.data(), static_cast<DWORD>(name.size()));
  if (length == 0 || length >= name.size()) return std::wstring();
  const std::wstring shortName(name.data(), length);
  if (shortName.compare(0, 8, kLongNetworkPrefix) == 0) return L"\\\\" + shortName.substr(8);
  if (shortName.compare(0, 4, kLongPrefix) == 0) return shortName.substr(4);
  return shortName;
}

}  // namespace

bool CKelvaneApp::MakeProgramFolderCurrent() {
  std::vector<wchar_t> folder(32768);  // the longest path Windows has
  if (!CTessikService::GetWorkDirectory(folder.data(), static_cast<unsigned short>(folder.size()))) return false;
  if (SetCurrentDirectoryW(folder.data())) return true;
  const std::wstring shortName = ShortFolderName(folder.data());
  return !shortName.empty() && SetCurrentDirectoryW(shortName.c_str());
}

BOOL CKelvaneApp::InitInstance() {
  MakeProgramFolderCurrent();
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxInitRichEdit2();
  auto shellManager = std::make_unique<CShellManager>();
  CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows>();

  // Held for the life of the process; a second copy leaves at once, silently. A copy that
  // may not open the mutex (the running one is elevated) is a second copy too.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
  const DWORD error = GetLastError();
  if (mutex == nullptr ? error == ERROR_ACCESS_DENIED : error == ERROR_ALREADY_EXISTS) {
    if (mutex != nullptr) CloseHandle(mutex);
    return FALSE;
  }
  SetRegistryKey(L"应用程序向导生成的本地应用程序");
  InitSkivra();
  // A settings file that does not load, and where a save kept it, go into the trace log.
  SetStoreLogSink([](const std::wstring& line) { TraceMessage(kTraceError, L"%s", line.c_str()); });

  CKelvaneDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  shellManager.reset();
  m_pMainWnd = nullptr;
  return FALSE;
}
