#include "UserColorSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxPresetFileBytes = 16 * 1024 * 1024;
constexpr int kMaxKeptCopies = 100;

// The names a file too large to load is kept under: "<path>.bad", then "<path>.<n>.bad".
QString kept_copy_path(const QString &path, int number)
{
    return number == 0 ? path + QStringLiteral(".bad") : QStringLiteral("%1.%2.bad").arg(path).arg(number);
}

bool name_taken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// Moves the file to the first free kept-copy name, so older copies stay; empty when it
// could not be moved.
QString move_to_kept_copy(const QString &path)
{
    for (int number = 0; number < kMaxKeptCopies; ++number) {
        const QString copy = kept_copy_path(path, number);
        if (name_taken(copy))
            continue;
        if (QFile::rename(path, copy))
            return copy;
        // Another program may have taken the name meanwhile; any other failure ends the search.
        if (!name_taken(copy))
            break;
    }
    return QString();
}

// False when an oversized file is still at path.
bool keep_aside_if_oversized(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.size() <= kMaxPresetFileBytes)
        return true;
    const QString aside = move_to_kept_copy(path);
    if (aside.isEmpty()) {
        qWarning() << path << "is larger than" << kMaxPresetFileBytes
                   << "bytes and cannot be kept aside; the colour presets are not stored this run";
        return false;
    }
    qWarning() << path << "is larger than" << kMaxPresetFileBytes << "bytes, kept aside as" << aside;
    return true;
}

} // namespace

QSettings *open_user_color_settings(const QString &path, QObject *parent)
{
    // A store without a file reads nothing and writes nowhere.
    const QString store_path = keep_aside_if_oversized(path) ? path : QString();
    return new QSettings(store_path, QSettings::IniFormat, parent);
}

QSettings &user_color_settings()
{
    static QPointer<QSettings> settings;
    if (!settings)
        settings = open_user_color_settings(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/user_color.ini"),
            QCoreApplication::instance());
    return *settings;
}
