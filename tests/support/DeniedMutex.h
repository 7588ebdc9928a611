// A named mutex that no other program may open, as an elevated program's mutex is to one
// started without elevation: its security grants nobody any access.
#pragma once

#include <windows.h>

class DeniedMutex {
 public:
  explicit DeniedMutex(const wchar_t* name) : name_(name) {
    SECURITY_DESCRIPTOR descriptor;
    ACL empty;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    handle_ = CreateMutexW(&attributes, FALSE, name);
  }
  ~DeniedMutex() {
    if (handle_) CloseHandle(handle_);
  }
  DeniedMutex(const DeniedMutex&) = delete;
  DeniedMutex& operator=(const DeniedMutex&) = delete;

  // Whether the mutex is held and a program's own CreateMutexW for it fails with
  // ERROR_ACCESS_DENIED, as it does beside an elevated copy.
  bool DeniesOthers() const {
    if (!handle_) return false;
    HANDLE other = CreateMutexW(nullptr, FALSE, name_);
    const DWORD error = GetLastError();
    if (other) CloseHandle(other);
    return other == nullptr && error == ERROR_ACCESS_DENIED;
  }

 private:
  const wchar_t* name_;
  HANDLE handle_ = nullptr;
};
