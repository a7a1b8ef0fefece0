// The render-status notifier and the logger: default arguments, and signals sent from
// another thread reach GUI-thread listeners queued, on the GUI thread.
#include "CStatus.h"
#include "QLogger.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

TEST(CStatus, StatisticWithThreeArgumentsHasNoUnitOrIcon)
{
    QSignalSpy spy(&gStatus, &CStatus::StatisticChanged);
    emit gStatus.StatisticChanged("Volume", "File", "head.mhd");
    ASSERT_EQ(spy.size(), 1);
    // Default arguments are filled in where the signal is emitted, so the spy records five values
    // although three were passed.
    EXPECT_EQ(spy[0][3].toString(), "");
    EXPECT_EQ(spy[0][4].toString(), "");
}

TEST(QLogger, LogPicksTheIconOrTheTypeSignal)
{
    // Log is overloaded, so each signal has to be picked by its argument types.
    QSignalSpy typed(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));
    QSignalSpy iconed(&gLogger, QOverload<const QString&, const QString&>::of(&QLogger::Log));
    Log("Copying density volume to device", "grid");
    // A literal 0 could also stand for a null pointer, but the int overload is the one chosen, as
    // the count of two typed signals shows.
    Log("Loading head.mhd", 0);
    Log("Failed", 2);
    ASSERT_EQ(iconed.size(), 1);
    EXPECT_EQ(iconed[0][1].toString(), "grid");
    ASSERT_EQ(typed.size(), 2);
    EXPECT_EQ(typed[1][1].toInt(), 2);
}

TEST(CStatus, SignalsFromAWorkerReachTheGuiThreadQueued)
{
    QThread* listenerThread = nullptr;
    QString received;
    QObject listener;
    // The listener object ties the lambda to the thread it lives in, so an emission from another
    // thread is queued there.
    QObject::connect(&gStatus, &CStatus::LoadPreset, &listener, [&](const QString& Name) {
        listenerThread = QThread::currentThread();
        received = Name;
    });
    QThread* worker = QThread::create([] { emit gStatus.LoadPreset("head"); });
    worker->start();
    // Waiting makes sure the signal was emitted before the checks.
    worker->wait();
    delete worker;
    EXPECT_EQ(listenerThread, nullptr);   // not delivered on the worker
    // Queued calls run only when this thread handles its events.
    QCoreApplication::processEvents();
    EXPECT_EQ(listenerThread, QThread::currentThread());
    EXPECT_EQ(received, "head");
}
