// The file-system calls of the settings store whose answers differ between Windows and
// Wine (network paths, final path names), reached through one table.
#pragma once

#include <windows.h>

struct FileSystemApi {
  DWORD(WINAPI* getFileAttributes)(LPCWSTR path);
  BOOL(WINAPI* createDirectory)(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
  DWORD(WINAPI* getFinalPathNameByHandle)(HANDLE file, LPWSTR path, DWORD size, DWORD flags);
};

// The table in use; its entries are kernel32's own unless replaced.
FileSystemApi& FileSystem();

// kernel32's own entries.
const FileSystemApi& SystemFileSystem();
