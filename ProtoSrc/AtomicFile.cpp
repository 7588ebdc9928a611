#include "AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "FileSystemApi.h"

namespace {

constexpr DWORD kPieceBytes = 64 * 1024;

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid()) return true;
    const bool closed = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Other programs may read, write, replace or delete the file meanwhile.
HANDLE OpenForReading(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads the next piece; false on a read error. An empty piece is the end of the file.
bool ReadPiece(HANDLE file, char* buffer, DWORD* read) {
  *read = 0;
  return ReadFile(file, buffer, kPieceBytes, read, nullptr) != FALSE;
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
  size_t offset = 0;
  while (offset < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - offset, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data + offset, chunk, &written, nullptr) || written == 0) return false;
    offset += written;
  }
  return true;
}

// A file or folder opened to look at, not to read; with FILE_FLAG_OPEN_REPARSE_POINT in
// flags a link is opened itself, not what it leads to.
HANDLE OpenToLookAt(const std::wstring& path, DWORD flags) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The path the system gives the open file or folder; empty when it cannot tell.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  const auto finalPath = FileSystem().getFinalPathNameByHandle;
  DWORD size = finalPath(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  if (size >= path.size()) {
    path.resize(size);
    size = finalPath(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  }
  if (size == 0 || size >= path.size()) return std::wstring();
  path.resize(size);
  return path;
}

enum class OpenedEntry { kItself, kAnother, kUnknown };

// Whether the open file is the entry of that name in its folder. Wine follows its Unix
// links even when asked not to, and then names the file the link leads to. kUnknown when
// the file system cannot name the open file or its folder.
OpenedEntry WhichEntry(HANDLE file, const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return OpenedEntry::kAnother;
  FileHandle folder(OpenToLookAt(path.substr(0, slash + 1), 0));
  if (!folder.valid()) return OpenedEntry::kAnother;
  std::wstring expected = FinalPathOf(folder.get());
  const std::wstring found = FinalPathOf(file);
  if (expected.empty() || found.empty()) return OpenedEntry::kUnknown;
  if (expected.back() != L'\\') expected += L'\\';
  expected += path.substr(slash + 1);
  return CompareStringOrdinal(found.c_str(), static_cast<int>(found.size()), expected.c_str(),
                              static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL
             ? OpenedEntry::kItself
             : OpenedEntry::kAnother;
}

// Removes what a killed save left at the temporary name: the entry itself (a link, not the
// file it leads to). Anything that stays makes the new temporary file fail.
void RemoveLeftover(const std::wstring& temporary) {
  FileHandle leftover(CreateFileW(temporary.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!leftover.valid()) return;
  switch (WhichEntry(leftover.get(), temporary)) {
    case OpenedEntry::kItself: {
      FILE_DISPOSITION_INFO disposition{TRUE};
      SetFileInformationByHandle(leftover.get(), FileDispositionInfo, &disposition, sizeof disposition);
      return;
    }
    case OpenedEntry::kUnknown:
      // A file system that cannot name its files (some network and virtual drives): deleted
      // by name, which on Windows removes a link itself, never what it leads to.
      leftover.Close();
      DeleteFileW(temporary.c_str());
      return;
    case OpenedEntry::kAnother:
      return;
  }
}

// Writes the temporary file through `fill`, flushes it and moves it to path; over an
// existing file only when `replace` is set. The temporary file is always made new, never
// opened through a link.
WriteResult WriteThroughTemporary(const std::wstring& path, bool replace,
                                  const std::function<bool(HANDLE)>& fill) {
  const std::wstring temporary = TemporaryPathFor(path);
  RemoveLeftover(temporary);
  FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return WriteResult::kNoTemporary;
  const bool written = fill(file.get()) && FlushFileBuffers(file.get());
  const bool closed = file.Close();
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (written && closed && MoveFileExW(temporary.c_str(), path.c_str(), flags)) return WriteResult::kWritten;
  DeleteFileW(temporary.c_str());
  return WriteResult::kFailed;
}

}  // namespace

ReadResult ReadWholeFile(const std::wstring& path, uint64_t max_bytes, std::string* bytes) {
  FileHandle file(OpenForReading(path));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::kAbsent
                                                                          : ReadResult::kCannotRead;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return ReadResult::kCannotRead;
  if (static_cast<uint64_t>(size.QuadPart) > max_bytes) return ReadResult::kTooLarge;
  std::string read_bytes;
  read_bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[kPieceBytes];
  for (;;) {
    DWORD read = 0;
    if (!ReadPiece(file.get(), buffer, &read)) return ReadResult::kCannotRead;
    if (read == 0) break;
    // The file may grow while it is read.
    if (read_bytes.size() + read > max_bytes) return ReadResult::kTooLarge;
    read_bytes.append(buffer, read);
  }
  *bytes = std::move(read_bytes);
  return ReadResult::kRead;
}

bool SameFileBytes(const std::wstring& first, const std::wstring& second) {
  FileHandle a(OpenForReading(first));
  FileHandle b(OpenForReading(second));
  LARGE_INTEGER size_a, size_b;
  if (!a.valid() || !b.valid() || !GetFileSizeEx(a.get(), &size_a) || !GetFileSizeEx(b.get(), &size_b) ||
      size_a.QuadPart != size_b.QuadPart) {
    return false;
  }
  std::string piece_a(kPieceBytes, '\0'), piece_b(kPieceBytes, '\0');
  for (;;) {
    DWORD read_a = 0, read_b = 0;
    if (!ReadPiece(a.get(), piece_a.data(), &read_a) || !ReadPiece(b.get(), piece_b.data(), &read_b) ||
        read_a != read_b || std::memcmp(piece_a.data(), piece_b.data(), read_a) != 0) {
      return false;
    }
    if (read_a == 0) return true;
  }
}

bool IsSeparateFile(const std::wstring& copy, const std::wstring& original) {
  FileHandle entry(OpenToLookAt(copy, FILE_FLAG_OPEN_REPARSE_POINT));
  FileHandle other(OpenToLookAt(original, 0));
  BY_HANDLE_FILE_INFORMATION a, b;
  if (!entry.valid() || !other.valid() || !GetFileInformationByHandle(entry.get(), &a) ||
      !GetFileInformationByHandle(other.get(), &b)) {
    return false;
  }
  const bool same = a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                    a.nFileIndexLow == b.nFileIndexLow;
  return !same && !(a.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

std::wstring TemporaryPathFor(const std::wstring& path) { return path + L".tmp"; }

bool WriteFileAtomically(const std::wstring& path, const std::string& bytes) {
  return WriteThroughTemporary(path, true, [&](HANDLE file) { return WriteAll(file, bytes.data(), bytes.size()); }) ==
         WriteResult::kWritten;
}

WriteResult CreateFileAtomically(const std::wstring& path, const std::string& bytes) {
  return WriteThroughTemporary(path, false, [&](HANDLE file) { return WriteAll(file, bytes.data(), bytes.size()); });
}

WriteResult CopyToNewFileAtomically(const std::wstring& source, const std::wstring& path) {
  FileHandle from(OpenForReading(source));
  if (!from.valid()) return WriteResult::kFailed;
  return WriteThroughTemporary(path, false, [&](HANDLE file) {
    char buffer[kPieceBytes];
    for (DWORD read = 0;;) {
      if (!ReadPiece(from.get(), buffer, &read)) return false;
      if (read == 0) return true;
      if (!WriteAll(file, buffer, read)) return false;
    }
  });
}
