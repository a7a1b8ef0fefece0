// Render-status notifier of the path tracer: announces the start and end of rendering,
// every frame, the preset to load for a new volume and named statistics. It has signals
// only; the path-tracer window's panels listen to the one global instance, gStatus.
// The render thread emits on it too; automatic connections queue those signals to
// listeners that live on the GUI thread.
#pragma once

#include <QObject>
#include <QString>

class CStatus : public QObject
{
    Q_OBJECT

public:
    CStatus() = default;

signals:
    void RenderBegin();
    void RenderEnd();
    void PreRenderFrame();
    void PostRenderFrame();
    void RenderPause(const bool& Paused);
    void Resize();
    void LoadPreset(const QString& PresetName);
    // A statistic with an empty value announces an entry under which later statistics
    // of that name (as their group) are filed.
    void StatisticChanged(const QString& Group, const QString& Name, const QString& Value,
                          const QString& Unit = QString(), const QString& Icon = QString());
};

extern CStatus gStatus;
