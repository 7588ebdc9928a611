#pragma once
// A restore's settle as the simulated device sees it: from the first report it takes after the
// watch begins (the restore) to the next one (the re-read). What the test does meanwhile runs
// once, as an event queued when the settle begins, so it runs when the waiting page first
// processes events, however late this thread runs; it dies with the watch if it has not run.
#include "FakeHidBus.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <utility>

class SettleWatch
{
public:
    explicit SettleWatch(std::function<void()> meanwhile)
        : m_meanwhile(std::move(meanwhile))
    {
        fakehid::on_report([this](const fakehid::Bytes &) {
            if (!m_clock.isValid()) {
                m_clock.start();
                QMetaObject::invokeMethod(&m_context, [this] {
                    m_ranWhileSettling = m_settledMs < 0;
                    m_meanwhile();
                }, Qt::QueuedConnection);
            } else if (m_settledMs < 0) {
                m_settledMs = m_clock.elapsed();
            }
        });
    }
    ~SettleWatch() { fakehid::on_report(nullptr); }
    SettleWatch(const SettleWatch &) = delete;
    SettleWatch &operator=(const SettleWatch &) = delete;

    // From the restore report to the re-read; -1 while no re-read came.
    qint64 settled_ms() const { return m_settledMs; }
    // Whether what the test does ran after the restore report and before any re-read.
    bool ran_while_settling() const { return m_ranWhileSettling; }

private:
    std::function<void()> m_meanwhile;
    QElapsedTimer m_clock;
    qint64 m_settledMs = -1;
    bool m_ranWhileSettling = false;
    QObject m_context;  // last member: its queued call goes before the rest
};
