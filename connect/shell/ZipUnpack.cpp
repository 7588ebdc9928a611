#include "ZipUnpack.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

// The folders that the entries' names make, each counted once, as the names come.
class FolderTally
{
public:
    // False when the name, or the folders made so far, go past their bounds.
    bool add(const QString &name)
    {
        if (name.size() > kMaxZipNameLength) {
            qDebug() << "zip entry name longer than" << kMaxZipNameLength << "characters";
            return false;
        }
        const QStringList parts = QDir::cleanPath(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() > kMaxZipNameDepth) {
            qDebug() << "zip entry" << name << "nests deeper than" << kMaxZipNameDepth << "levels";
            return false;
        }
        // A name ending in "/" is a folder itself; the last part of any other is a file.
        const int folders = name.endsWith(QLatin1Char('/')) ? parts.size() : parts.size() - 1;
        for (int depth = 1; depth <= folders; ++depth)
            m_folders.insert(parts.mid(0, depth).join(QLatin1Char('/')));
        if (m_folders.size() > kMaxZipFolders) {
            qDebug() << "zip makes more than" << kMaxZipFolders << "folders";
            return false;
        }
        return true;
    }

private:
    QSet<QString> m_folders;
};

// At most kMaxZipEntries entries, whose folders stay within their bounds and whose stated
// sizes together are at most max_bytes.
bool entries_fit(QuaZip &zip, qint64 max_bytes)
{
    if (zip.getEntriesCount() > kMaxZipEntries) {
        qDebug() << "zip holds more than" << kMaxZipEntries << "entries";
        return false;
    }
    FolderTally folders;
    quint64 room = quint64(max_bytes);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info) || !folders.add(info.name))
            return false;
        if (info.uncompressedSize > room) {
            qDebug() << "zip entry" << info.name << "states more than the" << max_bytes << "bytes allowed";
            return false;
        }
        room -= info.uncompressedSize;
    }
    return zip.getZipError() == UNZ_OK;
}

// Empty when the entry's name leads out of the folder.
QString path_in(const QDir &folder, const QString &name)
{
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    return path.startsWith(folder.absolutePath() + QLatin1Char('/')) ? path : QString();
}

// Copies the current entry to path; room is what may still be written. The headers may state
// less than the entry holds: the bytes are counted as they come.
bool copy_entry(QuaZip &zip, const QString &path, qint64 &room)
{
    QuaZipFile entry(&zip);
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !entry.open(QIODevice::ReadOnly)
        || !file.open(QIODevice::WriteOnly))
        return false;
    for (QByteArray bytes = entry.read(kChunkBytes); !bytes.isEmpty(); bytes = entry.read(kChunkBytes)) {
        room -= bytes.size();
        if (room < 0) {
            qDebug() << "zip entries give more than they state";
            return false;
        }
        if (file.write(bytes) != bytes.size())
            return false;
    }
    if (entry.getZipError() != UNZ_OK || !entry.atEnd())  // a read failed, or the data ended short
        return false;
    entry.close();  // checks the CRC
    return entry.getZipError() == UNZ_OK && file.flush();
}

} // namespace

bool unpack_zip(const QString &zip_path, const QString &folder, qint64 max_bytes)
{
    QuaZip zip(zip_path);
    if (!zip.open(QuaZip::mdUnzip) || !entries_fit(zip, max_bytes))
        return false;
    const QDir target(folder);
    if (!target.mkpath(QStringLiteral(".")))
        return false;
    qint64 room = max_bytes;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The whole name: getCurrentFileName() reads names into a 256-byte buffer.
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return false;
        const QString &name = info.name;
        const QString path = path_in(target, name);
        if (path.isEmpty()) {
            qDebug() << "zip entry" << name << "leads out of" << folder;
            return false;
        }
        const bool written = name.endsWith(QLatin1Char('/')) ? QDir().mkpath(path) : copy_entry(zip, path, room);
        if (!written)
            return false;
    }
    return zip.getZipError() == UNZ_OK;
}
