// Replaces an entry of this program's import table, so calls into a DLL can be timed.
#pragma once

#include <windows.h>

// By ordinal (ordinal != 0) or by name; the previous target goes to *original. False when
// the program does not import it.
bool PatchImport(const char* dll, WORD ordinal, const char* name, void* replacement,
                 void** original);

// An import of this program replaced while the object lives.
class ScopedImport {
 public:
  ScopedImport(const char* dll, const char* name, void* replacement) : dll_(dll), name_(name) {
    patched_ = PatchImport(dll, 0, name, replacement, &original_);
  }
  ~ScopedImport() {
    void* replacement = nullptr;
    if (patched_) PatchImport(dll_, 0, name_, original_, &replacement);
  }
  ScopedImport(const ScopedImport&) = delete;
  ScopedImport& operator=(const ScopedImport&) = delete;

  bool patched() const { return patched_; }
  // What the import led to before.
  void* original() const { return original_; }

 private:
  const char* dll_;
  const char* name_;
  void* original_ = nullptr;
  bool patched_ = false;
};
