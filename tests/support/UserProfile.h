// A user folder of the test's choosing, as a user of that name has it on Windows: the
// application data folder (CSIDL_APPDATA, the "AppData" user shell folder) is
// <profile>\AppData\Roaming for the object's lifetime, for this process and the programs it
// starts. Afterwards the value before is put back and the profile's folder, made here, removed.
// The value is the Wine prefix's, seen by every program in it: a test using this runs ALONE.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// The UTF-8 bytes of a name, as the Unix side spells it.
inline std::string Utf8Of(const std::wstring& text) {
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

class ScopedUserProfile {
 public:
  explicit ScopedUserProfile(const std::wstring& profile)
      : profile_(profile), roaming_(profile + L"\\AppData\\Roaming") {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                    &key_, nullptr);
    DWORD size = 0;
    if (RegQueryValueExW(key_, L"AppData", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      before_.resize(size);
      had_value_ = RegQueryValueExW(key_, L"AppData", nullptr, &type_, before_.data(), &size) == ERROR_SUCCESS;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(roaming_), ignored);
    RegSetValueExW(key_, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(roaming_.c_str()),
                   static_cast<DWORD>((roaming_.size() + 1) * sizeof(wchar_t)));
  }
  ~ScopedUserProfile() {
    if (had_value_)
      RegSetValueExW(key_, L"AppData", 0, type_, before_.data(), static_cast<DWORD>(before_.size()));
    else
      RegDeleteValueW(key_, L"AppData");
    RegCloseKey(key_);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(profile_), ignored);
  }
  ScopedUserProfile(const ScopedUserProfile&) = delete;
  ScopedUserProfile& operator=(const ScopedUserProfile&) = delete;

  const std::wstring& roaming() const { return roaming_; }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

  std::wstring profile_;
  std::wstring roaming_;
  HKEY key_ = nullptr;
  DWORD type_ = REG_EXPAND_SZ;
  std::vector<BYTE> before_;
  bool had_value_ = false;
};
