#pragma once
// A real program of the platform stands in for an installer: a copy of it under the
// installer's name leaves "<path>.started" beside itself when it runs (StandInInstaller.cpp).
// The test program names it in STAND_IN_INSTALLER.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <functional>

inline QString stand_in_installer()
{
    // Resolved while the current folder is still the build's (on Windows its drive).
    static const QString program = QFileInfo(STAND_IN_INSTALLER).absoluteFilePath();
    return program;
}

inline void place_installer(const QString &path)
{
    QVERIFY2(QFile::copy(stand_in_installer(), path), qPrintable(stand_in_installer()));
}

// Runs action inside the application's event loop; the loop's result tells whether the
// action quit the application. (A bare QEventLoop would not run again after a quit.)
inline bool quits_application(const std::function<void()> &action)
{
    const QObject context;  // a call the loop did not reach goes with it
    QTimer::singleShot(0, &context, [&] {
        QCoreApplication::exit(1);  // the result unless the action quits
        action();                   // QCoreApplication::quit() sets 0
    });
    return QCoreApplication::exec() == 0;
}
