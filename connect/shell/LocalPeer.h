#pragma once
#include <QLockFile>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// One instance per id and user: the first to take the lock file serves a local socket,
// later ones send it messages. A lock or socket left by a crashed instance, or a lock file
// that reads as nobody's, is taken over; so is a lock naming this very process that none of
// its peers holds, left by a dead one that had the same PID (a PID namespace, a fresh Wine
// server), unless its owner still holds it. Where no lock can be made, every instance serves.
class LocalPeer : public QObject
{
    Q_OBJECT
public:
    // folder holds the lock file; the socket is named after id.
    LocalPeer(const QString &id, const QString &folder, QObject *parent = nullptr);
    ~LocalPeer() override;

    // True when another instance serves; otherwise this one starts serving.
    bool isClient();
    // Delivers message to the serving instance; true when it was received within timeout ms.
    bool sendMessage(const QString &message, int timeout);

signals:
    void messageReceived(const QString &message);

private:
    enum class LockState { Owned, HeldByOther, Unavailable };

    LockState take_lock();
    bool try_lock();
    bool lock_reads_as_live_owner() const;
    // The lock file reads as a lock of this machine (or of no machine named); pid gets its PID.
    bool lock_names_owner_here(qint64 *pid = nullptr) const;
    static bool is_this_machine(const QString &host);
    LockState take_over_lock();
    QString lock_path() const;
    void serve();
    void read_message(QLocalSocket *socket);
    bool connect_within(QLocalSocket *socket, int timeout);

    QString m_id;
    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
