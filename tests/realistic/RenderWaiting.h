// Waiting for the render thread in tests: run the event loop until a condition holds, and
// read the scene's iteration count under its lock.
#pragma once

#include "CScene.h"
#include "QRenderThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

inline bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Condition()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

inline int SceneIterations()
{
    QMutexLocker lock(&gSceneMutex);
    return gScene.NoIterations;
}
