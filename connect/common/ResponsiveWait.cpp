#include "ResponsiveWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void wait_processing_events(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // At least once, however late this thread runs: what came before the wait is taken in it.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    while (!elapsed.hasExpired(milliseconds));
}
