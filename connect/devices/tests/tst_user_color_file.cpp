// The presets' file is read as the user left it: opening the store never rewrites it, and a
// file too large to load is kept aside or left alone, never cut.
#include "devices/UserColorSettings.h"

#include "common/tests/FileBytes.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Two sections whose Green of COLOR1 (20) and Blue of COLOR3 (3) are read back by the tests; every
// file built below contains these bytes, either first or after a prefix.
const QByteArray kPresets = "[COLOR1]\nRed=10\nGreen=20\nBlue=30\n\n[COLOR3]\nRed=1\nGreen=2\nBlue=3\n";
// The size the tests treat as the store's loading limit: rows are built just under it, or with
// more than this many bytes of junk added so they land past it.
constexpr int kMaxBytes = 16 * 1024 * 1024;

// Appends numbered sections of about 215 bytes each until the size reaches bytes, so the result is
// never shorter than asked and overshoots by less than one section.
QByteArray junk_sections(int bytes)
{
    QByteArray junk;
    for (int n = 0; junk.size() < bytes; ++n)
        junk += "[junk" + QByteArray::number(n) + "]\nvalue=" + QByteArray(200, 'j') + "\n";
    return junk;
}

// Passes a null parent and hands ownership to the test; destroying the QSettings flushes any
// unsaved change to disk.
std::unique_ptr<QSettings> open_store(const QString &path)
{
    return std::unique_ptr<QSettings>(open_user_color_settings(path, nullptr));
}

} // namespace

class UserColorFileTest : public QObject
{
    Q_OBJECT
private slots:
    void opening_leaves_the_file_as_it_is_data();
    void opening_leaves_the_file_as_it_is();
    void a_preset_written_keeps_the_other_keys();
    void an_oversized_file_is_kept_aside_whole_beside_older_copies_data();
    void an_oversized_file_is_kept_aside_whole_beside_older_copies();
    void an_oversized_file_that_cannot_be_moved_is_left_alone();
};

void UserColorFileTest::opening_leaves_the_file_as_it_is_data()
{
    QTest::addColumn<QByteArray>("content");
    // The presets sit after 1 MiB of other sections, so they must be found past a large prefix.
    QTest::newRow("presets after 1 MB of other sections") << junk_sections(1 << 20) + kPresets;
    // A comment line, a [General] section, a second [COLOR1] section and an extra COLOR7 must all
    // survive byte for byte, though a QSettings write would merge or reorder them.
    QTest::newRow("comments and other keys")
        << "; my colours\n[General]\nx=1\n" + kPresets + "[COLOR1]\nAlpha=4\n[COLOR7]\nRed=5\n";
    // The junk is a little under kMaxBytes - 300 bytes plus at most one section, and left() also
    // caps it, so presets plus junk stay below kMaxBytes.
    QTest::newRow("just below the size limit") << kPresets + junk_sections(kMaxBytes - 300).left(kMaxBytes - kPresets.size());
}

void UserColorFileTest::opening_leaves_the_file_as_it_is()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString path = folder.filePath("user_color.ini");
    write_file(path, content);
    // Taken before opening, so a rewrite with identical bytes would still show as a new
    // modification time.
    const QDateTime written = QFileInfo(path).lastModified();

    std::unique_ptr<QSettings> store = open_store(path);
    QCOMPARE(store->value("COLOR1/Green").toUInt(), 20u);
    QCOMPARE(store->value("COLOR3/Blue").toUInt(), 3u);
    // Syncing and then destroying the store gives it every chance to write before the bytes are
    // compared.
    store->sync();
    store.reset();
    QVERIFY(read_file(path) == content);
    QCOMPARE(QFileInfo(path).lastModified(), written);
    // No temporary or kept-aside copy is left beside the file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"user_color.ini"});
}

void UserColorFileTest::a_preset_written_keeps_the_other_keys()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("user_color.ini");
    write_file(path, "[General]\nx=1\n" + junk_sections(100 << 10) + kPresets);
    // The temporary store is destroyed at the end of this statement, and that is what writes the
    // new value.
    open_store(path)->setValue("COLOR3/Red", 200);

    // A separate plain QSettings reads what the store wrote, not its in-memory copy.
    const QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value("COLOR3/Red").toUInt(), 200u);
    QCOMPARE(file.value("COLOR1/Green").toUInt(), 20u);
    QCOMPARE(file.value("x").toInt(), 1);  // [General] holds the keys without a section
    // A section from the middle of the 100 KiB of junk survives the write.
    QCOMPARE(file.value("junk400/value").toByteArray(), QByteArray(200, 'j'));
}

void UserColorFileTest::an_oversized_file_is_kept_aside_whole_beside_older_copies_data()
{
    QTest::addColumn<bool>("dangling_link_first");  // else an older copy holds the first name
    QTest::newRow("older copies") << false;
#ifndef Q_OS_WIN
    QTest::newRow("a dangling link at the first name") << true;  // nothing is written through it
#endif
}

// The first free name takes it.
void UserColorFileTest::an_oversized_file_is_kept_aside_whole_beside_older_copies()
{
    QFETCH(bool, dangling_link_first);
    QTemporaryDir folder;
    const QString path = folder.filePath("user_color.ini");
    // More than kMaxBytes, so the store must not load it.
    const QByteArray content = kPresets + junk_sections(kMaxBytes);
    write_file(path, content);
    const QString link_target = folder.filePath("elsewhere");
    // ".bad" and ".2.bad" are taken, so ".1.bad" is the first free name for the copy.
    if (dangling_link_first)
        QVERIFY(QFile::link(link_target, path + ".bad"));
    else
        write_file(path + ".bad", "an older one");
    write_file(path + ".2.bad", "another");

    std::unique_ptr<QSettings> store = open_store(path);
    // The oversized contents are not loaded: the store starts empty.
    QVERIFY(!store->contains("COLOR1/Red"));
    QVERIFY(read_file(path + ".1.bad") == content);
    if (dangling_link_first)
        QVERIFY(QFileInfo(path + ".bad").isSymLink() && !QFileInfo::exists(link_target));
    else
        QCOMPARE(read_file(path + ".bad"), QByteArray("an older one"));
    QCOMPARE(read_file(path + ".2.bad"), QByteArray("another"));
    store->setValue("COLOR2/Red", 7);
    store->sync();
    // After the move the store writes a fresh file at the original path holding only the new key.
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(), QStringList{"COLOR2/Red"});
}

void UserColorFileTest::an_oversized_file_that_cannot_be_moved_is_left_alone()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("user_color.ini");
    const QByteArray content = kPresets + junk_sections(kMaxBytes);
    write_file(path, content);
    // ".bad" and ".1.bad" to ".99.bad" are all created below, so no name is free for the copy.
    QStringList entries{"user_color.ini", "user_color.ini.bad"};  // every name for a copy taken
    for (int n = 1; n < 100; ++n)
        entries << QStringLiteral("user_color.ini.%1.bad").arg(n);
    for (const QString &name : entries.mid(1))
        write_file(folder.filePath(name), "an older one");

    std::unique_ptr<QSettings> store = open_store(path);
    store->setValue("COLOR2/Red", 7);
    QCOMPARE(store->value("COLOR2/Red").toInt(), 7);  // for this run
    store->sync();
    store.reset();
    // Even after a sync the oversized file keeps its bytes.
    QVERIFY(read_file(path) == content);
    entries.sort();
    // The sorted listing matches exactly the names created, so nothing was added, renamed or
    // removed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), entries);
}

QTEST_GUILESS_MAIN(UserColorFileTest)
#include "tst_user_color_file.moc"
