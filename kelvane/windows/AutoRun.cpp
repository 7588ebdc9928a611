// Start with Windows: the value "Kelvane" under HKCU's Run key holds this program's path.
#include <string>

#include "KelvaneDlg.h"
#include "base/ModuleDirectory.h"
#include "TraceMessage.h"
#include "skivra/Skivra.h"

namespace {

// The Run value's text; empty when it is absent, not text or longer than any path.
std::wstring StoredProgram(HKEY key) {
  // The first call passes no buffer and only asks for the size in bytes. RRF_RT_REG_SZ makes a
  // value of any other type fail here.
  DWORD size = 0;
  if (RegGetValueW(key, nullptr, CKelvaneDlg::kRunValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size > base::kMaxPathChars * sizeof(wchar_t)) {
    return std::wstring();
  }
  // One character more than the reported size. Returning c_str() cuts the text at its first zero,
  // which drops the terminator and any spare characters.
  std::wstring stored(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(stored.size() * sizeof(wchar_t));
  if (RegGetValueW(key, nullptr, CKelvaneDlg::kRunValue, RRF_RT_REG_SZ, nullptr, &stored[0], &size) !=
      ERROR_SUCCESS) {
    return std::wstring();
  }
  return stored.c_str();
}

}  // namespace

bool CKelvaneDlg::IsAutoRun() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    TraceMessage(kTraceError, L"RegisterAutoRun Fail to open register %s.", kRunKey);
    return false;
  }
  const std::wstring stored = StoredProgram(key);
  RegCloseKey(key);
  // Only an exact, case-sensitive match with this module's full path counts as on. A value naming
  // another copy of the program reads as off.
  return !stored.empty() && stored == base::ModuleFileName(nullptr);
}

bool CKelvaneDlg::SetAutoRun(int want) {
  // want 1 means on, and any other value means off. When IsAutoRun already agrees, nothing is
  // written and true is returned.
  if ((want == 1) == IsAutoRun()) return true;
  // The path is only needed for writing; turning auto-run off deletes the value instead.
  const std::wstring program = want == 1 ? base::ModuleFileName(nullptr) : std::wstring();
  if (want == 1 && program.empty()) {
    SkinMessageBox(L"设置系统启动项失败");
    TraceMessage(kTraceError, L"RegisterAutoRun Fail to read the program's path.");
    return false;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
    SkinMessageBox(L"注册随系统启动失败");
    TraceMessage(kTraceError, L"RegisterAutoRun Fail to open register %s.", kRunKey);
    return false;
  }
  LSTATUS result;
  if (want == 1) {
    // With its terminating zero, as REG_SZ data should be.
    result = RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                            static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
  } else {
    result = RegDeleteValueW(key, kRunValue);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    SkinMessageBox(L"设置系统启动项失败");
    TraceMessage(kTraceError, L"RegisterAutoRun Fail to set auto run.");
    return false;
  }
  return true;
}
