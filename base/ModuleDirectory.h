#pragma once

#include <windows.h>

#include <string>

namespace base {

// The folder of the module holding this code, with its trailing separator.
std::wstring GetCurrentModuleDirectory();

// The longest path Windows knows, in characters.
constexpr size_t kMaxPathChars = 32768;

// The full path of a loaded module (null: the program), however long; empty when it cannot
// be read.
std::wstring ModuleFileName(HMODULE module);

// The part of a path up to and including its last separator ('\' or '/'); empty when
// there is none after the first character.
std::wstring DirectoryOfPath(const std::wstring& path);

}  // namespace base
