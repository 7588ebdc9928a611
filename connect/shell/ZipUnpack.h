#pragma once
#include <QString>

// A package holds an installer and a few files beside it: far more entries is no package.
constexpr int kMaxZipEntries = 1000;
// Every folder costs a directory block however empty, so folders are bounded too, far above
// what a real installer package makes: no more folders than entries, no name deeper than 16
// levels (an installer's files lie a few deep), none longer than 1024 characters (Windows
// paths end at 260), which also bounds the memory of counting the folders.
constexpr int kMaxZipFolders = 1000;
constexpr int kMaxZipNameDepth = 16;
constexpr int kMaxZipNameLength = 1024;

// Unpacks the zip at zip_path into folder, which it makes, writing at most max_bytes in all.
// False when the zip is broken, holds more than kMaxZipEntries entries, an entry fails its
// check, leads out of folder, the names have more than kMaxZipNameDepth parts or
// kMaxZipNameLength characters or make more than kMaxZipFolders folders, or the entries
// state or give more than max_bytes; what it wrote stays for the caller to remove.
bool unpack_zip(const QString &zip_path, const QString &folder, qint64 max_bytes);
