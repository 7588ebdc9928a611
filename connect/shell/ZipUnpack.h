#pragma once
#include <QString>

// A package holds an installer and a few files beside it: far more entries is no package.
constexpr int kMaxZipEntries = 1000;

// Unpacks the zip at zip_path into folder, which it makes, writing at most max_bytes in all.
// False when the zip is broken, holds more than kMaxZipEntries entries, an entry fails its
// check, leads out of folder, or the entries state or give more than max_bytes; what it wrote
// stays for the caller to remove.
bool unpack_zip(const QString &zip_path, const QString &folder, qint64 max_bytes);
