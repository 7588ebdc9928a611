#pragma once
// Qt's messages caught by a test while `capture` is the message handler. Threads of the program
// (the update thread's network requests, say) log too, so the lines are kept under a lock.
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

namespace captured_log_detail {
inline QMutex mutex;
inline QStringList lines;
} // namespace captured_log_detail

inline void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QMutexLocker locker(&captured_log_detail::mutex);
    captured_log_detail::lines.append(message);
}

// The lines caught so far.
inline QStringList captured_log()
{
    const QMutexLocker locker(&captured_log_detail::mutex);
    return captured_log_detail::lines;
}

inline void clear_captured_log()
{
    const QMutexLocker locker(&captured_log_detail::mutex);
    captured_log_detail::lines.clear();
}
