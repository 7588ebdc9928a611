// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstdint>
#include <string>

enum class ReadResult { kRead, kAbsent, kCannotRead, kTooLarge };

// Reads the file's bytes as they are. kAbsent when the file or its folder does not exist;
// a file larger than max_bytes is refused before anything is read (kTooLarge); bytes is
// filled only for kRead.
ReadResult ReadWholeFile(const std::wstring& path, uint64_t max_bytes, std::string* bytes);

// Whether the two files can be read and hold the same bytes; compared piece by piece, so
// files of any size can be compared.
bool SameFileBytes(const std::wstring& first, const std::wstring& second);

// Whether the entry at copy is a file of its own: not a link (a reparse point), not a
// folder, and not the file at original under another name (compared by file identity, so
// a link that Wine follows unseen counts as that file). False when either cannot be looked at.
bool IsSeparateFile(const std::wstring& copy, const std::wstring& original);

// The temporary file that the writers below write beside the target: always the same
// name for one target, so a save that was killed half-way leaves one file that the next
// save removes before it makes its own (never writing through a link at that name).
std::wstring TemporaryPathFor(const std::wstring& path);

// How a write through the temporary file ended: kNoTemporary when the temporary file
// could not be made (a folder or a file that cannot be replaced is in its place, or the
// folder cannot be written).
enum class WriteResult { kWritten, kNoTemporary, kFailed };

// Writes the bytes to a temporary file in the target's folder, flushes it and moves it
// over the target in one step. On any failure the target is left untouched, the
// temporary file is removed and false is returned.
bool WriteFileAtomically(const std::wstring& path, const std::string& bytes);

// The same for a file that must not exist yet: nothing is replaced when a file or folder
// of that name is there by the time the new one would be moved in.
WriteResult CreateFileAtomically(const std::wstring& path, const std::string& bytes);

// Creates a new file at path as CreateFileAtomically does, holding the bytes of the file
// at source, read piece by piece.
WriteResult CopyToNewFileAtomically(const std::wstring& source, const std::wstring& path);
