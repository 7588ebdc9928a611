// One connect per user: the local peer, window activation, and real program starts.
#include "common/tests/CapturedLog.h"
#include "shell/ConnectMain.h"
#include "shell/LocalPeer.h"
#include "shell/QtSingleApplication.h"

#include "common/tests/FileBytes.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <future>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

constexpr int kWaitMs = 20000;
// connect links no offscreen platform on Windows.
#ifdef Q_OS_WIN
constexpr char kProgramPlatform[] = "windows";
#else
constexpr char kProgramPlatform[] = "offscreen";
#endif

// Flips the letter case of each byte: a byte equal to its uppercase form becomes lowercase, any
// other becomes uppercase, and non-letters map to themselves either way. For example, "Pc-7" gives
// "pC-7". A name with no letters comes back unchanged, and the data functions check for that
// before adding a row.
QByteArray swapped_case(const QByteArray &text)
{
    const QByteArray upper = text.toUpper();
    const QByteArray lower = text.toLower();
    // Starting from a copy keeps the length. Every index i then lines up across text, upper, lower
    // and swapped.
    QByteArray swapped = text;
    for (int i = 0; i < text.size(); ++i)
        swapped[i] = text[i] == upper[i] ? lower[i] : upper[i];
    return swapped;
}

// The lines of a lock file as this process writes it: PID, program name, host, ...
QList<QByteArray> own_lock_lines()
{
    // A fresh folder, so the lock is made new rather than found. The folder and its file go when
    // the function returns, after the read below.
    QTemporaryDir folder;
    QLockFile own(folder.filePath("own.lock"));
    // tryLock(0) does not wait. On success the lines are read while own still holds the lock. On
    // failure the result is an empty list, which the callers' size and isEmpty checks reject.
    return own.tryLock(0) ? read_file(folder.filePath("own.lock")).split('\n') : QList<QByteArray>();
}

// A lock file as its owner holds it while that owner lives: it cannot be removed, and the
// owner writes its details into it.
class HeldLockFile
{
public:
    // Creates the file only if it is absent (CREATE_NEW or O_EXCL), so an existing file leaves
    // held() false. On Windows, FILE_SHARE_READ lets others read the file but not write or delete
    // it while the handle is open. Elsewhere, an exclusive non-blocking flock marks it as held.
    explicit HeldLockFile(const QString &path)
    {
#ifdef Q_OS_WIN
        // The path goes to the wide-character API with native separators, as UTF-16.
        m_file = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                             GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        m_file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
        // If the flock fails, the descriptor is closed and -1 is stored, so held() reports false
        // rather than keeping an unlocked file.
        if (m_file >= 0 && ::flock(m_file, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_file);
            m_file = -1;
        }
#endif
    }
    // Closing releases the lock. The file itself stays until its temporary folder is removed.
    ~HeldLockFile()
    {
#ifdef Q_OS_WIN
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
#else
        if (m_file >= 0)
            ::close(m_file);
#endif
    }
    // A copy would close the same handle or descriptor twice.
    HeldLockFile(const HeldLockFile &) = delete;
    HeldLockFile &operator=(const HeldLockFile &) = delete;

    bool held() const
    {
#ifdef Q_OS_WIN
        return m_file != INVALID_HANDLE_VALUE;
#else
        return m_file >= 0;
#endif
    }
    // Writes at the current position, so a second call appends after the first. The result is true
    // only when every byte went through. An empty array writes nothing and still returns true,
    // which the second handover row relies on for its empty at_once.
    bool write(const QByteArray &bytes)
    {
#ifdef Q_OS_WIN
        DWORD written = 0;
        return WriteFile(m_file, bytes.constData(), DWORD(bytes.size()), &written, nullptr)
            && written == DWORD(bytes.size());
#else
        return ::write(m_file, bytes.constData(), size_t(bytes.size())) == bytes.size();
#endif
    }

private:
#ifdef Q_OS_WIN
    HANDLE m_file = INVALID_HANDLE_VALUE;
#else
    int m_file = -1;
#endif
};

// connect's start-up writes its version only when it becomes the running instance.
bool became_primary(QProcess &process)
{
    // Takes whatever standard error is buffered, and consumes it. Call it only once the process
    // has finished, after nothing that could have read the line first.
    return process.readAllStandardError().contains("\"1.1.0\"");
}

} // namespace

// QtTest runs the private slots in order. Each *_data slot supplies rows to the slot after it, and
// cleanup runs after each test function.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void the_first_peer_serves_and_later_ones_send();
    void a_message_raises_the_activation_window();
    void a_second_start_hands_over_and_exits();
    void of_four_simultaneous_starts_one_remains_data();
    void of_four_simultaneous_starts_one_remains();
    void a_start_after_a_killed_primary_becomes_primary();
    void a_lock_file_of_no_live_owner_is_taken_over_data();
    void a_lock_file_of_no_live_owner_is_taken_over();
    void a_lock_its_owner_holds_is_handed_over_data();
    void a_lock_its_owner_holds_is_handed_over();
    void a_live_lock_names_this_machine_in_any_letter_case_data();
    void a_live_lock_names_this_machine_in_any_letter_case();
    void without_a_lock_every_peer_runs();
    void a_start_over_a_garbage_lock_becomes_primary();
    void a_start_where_no_lock_can_be_made_runs_and_says_why_data();
    void a_start_where_no_lock_can_be_made_runs_and_says_why();
    void the_application_name_does_not_follow_the_executable();

private:
    // An empty tmp_folder means m_tmp. The folder becomes the program's temporary folder, where
    // its lock and socket go.
    std::unique_ptr<QProcess> start_connect(const QString &tmp_folder = QString());
    // log, when given, gets the program's debug output seen meanwhile.
    bool wait_until_primary(QProcess &process, QByteArray *log = nullptr);

    // Shared by every test and by the default start_connect. A killed program's lock and socket
    // stay in it for later starts to take over.
    QTemporaryDir m_tmp;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void SingleInstanceTest::initTestCase()
{
    QVERIFY(m_tmp.isValid());
}

// Kills and waits for every program the test started, even one whose check failed part way.
// Otherwise it would stay the running instance for the next test.
void SingleInstanceTest::cleanup()
{
    for (auto &process : m_processes) {
        process->kill();
        process->waitForFinished(kWaitMs);
    }
    m_processes.clear();
}

std::unique_ptr<QProcess> SingleInstanceTest::start_connect(const QString &tmp_folder)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString private_tmp = tmp_folder.isEmpty() ? m_tmp.path() : tmp_folder;  // private lock and socket
    // All three are set so that, whichever one the program's temporary folder lookup reads, it
    // lands in the private folder.
    for (const char *name : {"TMPDIR", "TMP", "TEMP"})
        environment.insert(name, private_tmp);
    environment.insert("QT_QPA_PLATFORM", kProgramPlatform);
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");  // a Windows GUI program logs to the debugger otherwise
    environment.insert("CONNECT_UPDATE_SERVER", "");  // offline
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(m_tmp.path());
    process->setReadChannel(QProcess::StandardError);  // where the debug log goes
    // Returns at once, without waiting for the program to start.
    process->start(CONNECT_PROGRAM, QStringList());
    return process;
}

// Gathers standard error until the version line appears, the program stops, or kWaitMs passes. It
// appends to seen, so a line split across two reads is still found. The data it reads is consumed,
// so became_primary on the same process afterwards would not see it.
bool SingleInstanceTest::wait_until_primary(QProcess &process, QByteArray *log)
{
    QByteArray own_log;
    QByteArray &seen = log ? *log : own_log;
    QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(int(deadline.remainingTime()));
        seen += process.readAllStandardError();
        if (seen.contains("\"1.1.0\""))
            return true;
    }
    return false;
}

void SingleInstanceTest::the_first_peer_serves_and_later_ones_send()
{
    const QString id = "peer-test";
    // The first peer for an id serves. Later peers with the same id and folder become clients.
    LocalPeer first(id, m_tmp.path());
    QVERIFY(!first.isClient());
    QVERIFY(!first.isClient());  // asking again keeps serving

    QSignalSpy received(&first, &LocalPeer::messageReceived);
    // Sending blocks until delivered, so it runs on another thread. Meanwhile received.wait spins
    // this thread's event loop, where the serving peer reads.
    auto sent = std::async(std::launch::async, [&] {
        LocalPeer second(id, m_tmp.path());
        return second.isClient() && second.sendMessage("raise_window_noop", kWaitMs);
    });
    QVERIFY(received.wait(kWaitMs));
    QCOMPARE(received[0][0].toString(), QString("raise_window_noop"));
    // Joined only after the message arrived, so the sender's wait overlapped the server's read.
    QVERIFY(sent.get());

    // A client announcing a huge message is dropped; the peer keeps serving.
    QLocalSocket flood;
    flood.connectToServer(id);
    QVERIFY(flood.waitForConnected(kWaitMs));
    // Written while the peer reads, in this thread's event loop.
    flood.write(QByteArray::fromHex("7ffffff0") + QByteArray(64, 'x'));
    // QTRY polls while running events, which lets the peer read the flood and drop the socket.
    QTRY_COMPARE_WITH_TIMEOUT(flood.state(), QLocalSocket::UnconnectedState, kWaitMs);
    // A new client after the flood proves the server still accepts and reads connections.
    auto again = std::async(std::launch::async, [&] {
        LocalPeer third(id, m_tmp.path());
        return third.isClient() && third.sendMessage("second", kWaitMs);
    });
    QVERIFY(received.wait(kWaitMs));
    QCOMPARE(received.last()[0].toString(), QString("second"));
    QVERIFY(again.get());
    // Exactly two messages: the flood delivered none.
    QCOMPARE(received.count(), 2);

    // Nobody serves another id: sending fails within its time-out.
    LocalPeer lonely("peer-test-none", m_tmp.path());
    // A short time-out, since the send is expected to fail.
    QVERIFY(!lonely.sendMessage("x", 200));
}

void SingleInstanceTest::a_message_raises_the_activation_window()
{
    // qApp is the QtSingleApplication built in main.
    auto *app = qobject_cast<QtSingleApplication *>(qApp);
    QVERIFY(app);
    // This process is the only one under its id in the temporary folder main set.
    QVERIFY(!app->isRunning());
    QWidget window;
    app->setActivationWindow(&window, true);
    // Minimized, then hidden, so the check needs the window both shown again and restored.
    window.showMinimized();
    window.hide();

    QSignalSpy received(app, &QtSingleApplication::messageReceived);
    // The same id the application serves under, with QDir::tempPath, which main pointed at its
    // private folder.
    const QString id = QtSingleApplication::instance_id(QCoreApplication::applicationFilePath());
    auto sent = std::async(std::launch::async, [&] {
        LocalPeer other(id, QDir::tempPath());
        return other.isClient() && other.sendMessage("anything at all", kWaitMs);
    });
    QVERIFY(received.wait(kWaitMs));
    QVERIFY(sent.get());
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
}

void SingleInstanceTest::a_second_start_hands_over_and_exits()
{
    m_processes.push_back(start_connect());
    QVERIFY(wait_until_primary(*m_processes[0]));

    m_processes.push_back(start_connect());
    QProcess &second = *m_processes[1];
    // The second start must end on its own within the time-out. A normal exit with code 0 means it
    // handed over rather than failed.
    QVERIFY(second.waitForFinished(kWaitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!became_primary(second));
    // The first instance keeps running after the handover.
    QCOMPARE(m_processes[0]->state(), QProcess::Running);
}

void SingleInstanceTest::of_four_simultaneous_starts_one_remains_data()
{
    QTest::addColumn<QByteArray>("lock");  // the lock file they find; null: none
    QTest::newRow("no lock file") << QByteArray();
    QTest::newRow("a garbage lock file") << QByteArray("garbage");
    QTest::newRow("a dead owner's lock file") << QByteArray("999999999\nconnect\n\n");
}

void SingleInstanceTest::of_four_simultaneous_starts_one_remains()
{
    QFETCH(QByteArray, lock);
    // One folder per row, named from its tag with dashes for spaces, so rows never see each
    // other's lock.
    const QDir folder(m_tmp.filePath(QString(QTest::currentDataTag()).replace(' ', '-')));
    QVERIFY(folder.mkpath("."));
    if (!lock.isNull())
        write_file(folder.filePath(QtSingleApplication::instance_id(CONNECT_PROGRAM) + ".lock"), lock);
    // All four are started before any wait, so they race for the lock.
    for (int i = 0; i < 4; ++i)
        m_processes.push_back(start_connect(folder.path()));
    int primaries = 0;
    int exited = 0;
    // Each process is waited on in turn. The one that reports its version is counted as primary
    // and left running. Every other must stop with a normal exit and code 0.
    for (auto &process : m_processes) {
        if (wait_until_primary(*process)) {
            ++primaries;
            continue;
        }
        QVERIFY(process->state() == QProcess::NotRunning || process->waitForFinished(kWaitMs));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        ++exited;
    }
    QCOMPARE(exited, 3);
    QCOMPARE(primaries, 1);
}

void SingleInstanceTest::a_start_after_a_killed_primary_becomes_primary()
{
    m_processes.push_back(start_connect());
    QVERIFY(wait_until_primary(*m_processes[0]));
    m_processes[0]->kill();  // leaves its lock file and socket behind
    QVERIFY(m_processes[0]->waitForFinished(kWaitMs));

    m_processes.push_back(start_connect());
    // The second start must take over the lock and socket the killed one left.
    QVERIFY(wait_until_primary(*m_processes[1]));
    QCOMPARE(m_processes[1]->state(), QProcess::Running);
}

void SingleInstanceTest::a_lock_file_of_no_live_owner_is_taken_over_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock \xff");
    QTest::newRow("another machine's") << QByteArray("1\nconnect\nsome-other-machine\n");
    // Left by a dead process that had this one's PID, as in a PID namespace or a fresh Wine server.
    const QList<QByteArray> own = own_lock_lines();
    // More than three lines: PID, program name, host, and what follows.
    QVERIFY(own.size() > 3);
    QTest::newRow("this process's own") << own.join('\n');
}

void SingleInstanceTest::a_lock_file_of_no_live_owner_is_taken_over()
{
    QFETCH(QByteArray, content);
    const QString id = "peer-stale";
    QTemporaryDir folder;
    write_file(folder.filePath(id + ".lock"), content);

    LocalPeer first(id, folder.path());
    // The first peer takes the stale file over and serves.
    QVERIFY(!first.isClient());
    LocalPeer second(id, folder.path());
    // A second peer in the same folder must find that lock live.
    QVERIFY(second.isClient());  // the taken-over lock is a live one now
}

void SingleInstanceTest::a_lock_its_owner_holds_is_handed_over_data()
{
    // This process's own lock lines, as another PID namespace's connect (PID 1 too) writes them.
    const QByteArray own = own_lock_lines().join('\n');
    // An empty result would mean own_lock_lines could not lock.
    QVERIFY(!own.isEmpty());
    QTest::addColumn<QByteArray>("at_once");       // written when the lock is made
    QTest::addColumn<QByteArray>("on_take_over");  // written once a take-over has begun
    QTest::newRow("naming this process") << own << QByteArray();
    QTest::newRow("showing its owner only after a take-over began") << QByteArray() << own;
}

void SingleInstanceTest::a_lock_its_owner_holds_is_handed_over()
{
    QFETCH(QByteArray, at_once);
    QFETCH(QByteArray, on_take_over);
    const QString id = "peer-held";
    QTemporaryDir folder;
    // Held before the peer starts, so the peer finds a file it cannot remove.
    HeldLockFile lock(folder.filePath(id + ".lock"));
    QVERIFY(lock.held());
    QVERIFY(lock.write(at_once));

    clear_captured_log();
    // Installed before the peer's thread starts, so its log lines are caught from the first one.
    qInstallMessageHandler(capture);
    // Even a lock whose lines name this very process counts as owned while it is held, so the peer
    // must end up a client.
    auto client = std::async(std::launch::async, [&] {
        LocalPeer peer(id, folder.path());
        return peer.isClient();
    });
    if (!on_take_over.isEmpty()) {
        // An owner a moment slower than the one taking over.
        QTRY_VERIFY_WITH_TIMEOUT(!captured_log().filter("taking it over").isEmpty(), kWaitMs);
        // The write lands a moment after the take-over began, as a slower owner's would.
        QThread::msleep(50);
        QVERIFY(lock.write(on_take_over));
    }
    // Joined before the handler is removed, so every line the peer logged is captured.
    const bool is_client = client.get();
    qInstallMessageHandler(nullptr);
    QVERIFY2(is_client, qPrintable(captured_log().join('\n')));
    QVERIFY(captured_log().filter("running without the single-instance check").isEmpty());
}

void SingleInstanceTest::a_live_lock_names_this_machine_in_any_letter_case_data()
{
    // The third line is the host, per own_lock_lines. value gives an empty array if there are
    // fewer lines, which fails the check below.
    const QByteArray host = own_lock_lines().value(2);
    QVERIFY(!host.isEmpty());

    QTest::addColumn<QByteArray>("host");           // as the lock file spells it
    QTest::addColumn<QByteArray>("computer_name");  // COMPUTERNAME meanwhile; empty: as it is
    QTest::addColumn<bool>("live");
    QTest::newRow("as written") << host << QByteArray() << true;
#ifdef Q_OS_WIN
    // Windows host names ignore letter case. Each spelling matches only one of the two names
    // compared, and that one only without letter case.
    const QByteArray computer_name = "ORVANE-PC7";
    // Differs from computer_name only in letter case.
    QTest::newRow("COMPUTERNAME in other letters") << QByteArray("Orvane-pc7") << computer_name << true;
    const QByteArray host_name = QSysInfo::machineHostName().toUtf8();
    if (swapped_case(host_name) != host_name)  // a name of digits has no other spelling
        QTest::newRow("host name in other letters") << swapped_case(host_name) << computer_name << true;
#else
    // Outside Windows a host name in other letters counts as another machine's, so the lock is not
    // live.
    if (swapped_case(host) != host)
        QTest::newRow("in other letters") << swapped_case(host) << QByteArray() << false;
#endif
}

// The lock's owner is a running connect: its own lock file, only the host line changed.
void SingleInstanceTest::a_live_lock_names_this_machine_in_any_letter_case()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, computer_name);
    QFETCH(bool, live);
    // A folder of its own, so the owner's single lock file is found alone there.
    const QString owner_tmp = m_tmp.filePath("live-owner");
    QVERIFY(QDir().mkpath(owner_tmp));
    m_processes.push_back(start_connect(owner_tmp));
    // A running primary makes the PID in its lock file belong to a live connect.
    QVERIFY(wait_until_primary(*m_processes[0]));
    const QStringList owner_locks = QDir(owner_tmp).entryList({"*.lock"}, QDir::Files);
    QCOMPARE(owner_locks.size(), 1);
    QList<QByteArray> lines = read_file(QDir(owner_tmp).filePath(owner_locks[0])).split('\n');
    QVERIFY(lines.size() > 3);
    // Only the host line is replaced. The PID and program name still describe the live owner.
    lines[2] = host;

    const QByteArray computer_name_before = qgetenv("COMPUTERNAME");
    if (!computer_name.isEmpty())
        qputenv("COMPUTERNAME", computer_name);
    const QString id = "peer-host-case";
    QTemporaryDir folder;
    // Copied under another id into a fresh folder, so the peer judges the copy while the owner
    // keeps its own lock.
    write_file(folder.filePath(id + ".lock"), lines.join('\n'));
    LocalPeer peer(id, folder.path());
    // Read while COMPUTERNAME still holds the row's value.
    const bool client = peer.isClient();
    qputenv("COMPUTERNAME", computer_name_before);
    QCOMPARE(client, live);
}

void SingleInstanceTest::without_a_lock_every_peer_runs()
{
    QTemporaryDir folder;
    const QString id = "peer-no-lock";
    QVERIFY(QDir(folder.path()).mkdir(id + ".lock"));  // nothing can replace a folder
    clear_captured_log();
    qInstallMessageHandler(capture);
    LocalPeer blocked(id, folder.path());
    const bool blocked_is_client = blocked.isClient();
    // A folder that does not exist, so no lock file can be made there.
    LocalPeer nowhere(id, folder.filePath("missing"));
    const bool nowhere_is_client = nowhere.isClient();
    qInstallMessageHandler(nullptr);
    QVERIFY(!blocked_is_client);
    QVERIFY(!nowhere_is_client);
    // One fallback line for each of the two peers.
    QCOMPARE(captured_log().filter("running without the single-instance check").size(), 2);
}

void SingleInstanceTest::a_start_over_a_garbage_lock_becomes_primary()
{
    QTemporaryDir folder;
    const QString id = QtSingleApplication::instance_id(CONNECT_PROGRAM);
    // Placed under the name the program uses for its lock.
    write_file(folder.filePath(id + ".lock"), "garbage");
    m_processes.push_back(start_connect(folder.path()));
    QVERIFY(wait_until_primary(*m_processes[0]));

    // And it holds the lock now: a second start hands over.
    m_processes.push_back(start_connect(folder.path()));
    // Finishing proves the first start holds the lock it took over.
    QVERIFY(m_processes[1]->waitForFinished(kWaitMs));
    QVERIFY(!became_primary(*m_processes[1]));
}

void SingleInstanceTest::a_start_where_no_lock_can_be_made_runs_and_says_why_data()
{
    QTest::addColumn<bool>("folder_at_lock_path");  // else the temporary folder is missing
#ifdef Q_OS_WIN
    QTest::newRow("missing temporary folder") << false;  // Wine opens a folder as a lock file
#else
    QTest::newRow("folder at the lock's path") << true;  // Qt takes "/" for a missing TMPDIR
#endif
}

void SingleInstanceTest::a_start_where_no_lock_can_be_made_runs_and_says_why()
{
    QFETCH(bool, folder_at_lock_path);
    QTemporaryDir folder;
    // By default, the program's temporary folder does not exist.
    QString tmp_folder = folder.path() + "/missing";
    if (folder_at_lock_path) {
        tmp_folder = folder.path();
        // A folder at the lock's path, which no lock file can replace.
        QVERIFY(QDir(tmp_folder).mkdir(QtSingleApplication::instance_id(CONNECT_PROGRAM) + ".lock"));
    }
    m_processes.push_back(start_connect(tmp_folder));
    QByteArray seen;
    // The program still becomes the running instance, and seen keeps its log for the message
    // check.
    QVERIFY(wait_until_primary(*m_processes[0], &seen));
    QVERIFY2(seen.contains("running without the single-instance check"), seen.constData());
}

void SingleInstanceTest::the_application_name_does_not_follow_the_executable()
{
    // Only meaningful while the executable is named differently from the application.
    QCOMPARE(QFileInfo(QCoreApplication::applicationFilePath()).baseName(), QString("tst_single_instance"));
    set_application_name();
    QCOMPARE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).fileName(),
             QString("connect"));
}

int main(int argc, char **argv)
{
    // The application itself is a single-instance one, so that activation can be tested.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns. Pointing all three variables at it keeps this process's own lock
    // and socket private.
    QTemporaryDir tmp;
    for (const char *name : {"TMPDIR", "TMP", "TEMP"})
        qputenv(name, tmp.path().toUtf8());
    // Built before the tests run, so this process is already an instance when
    // a_message_raises_the_activation_window runs.
    QtSingleApplication app(argc, argv, true);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
