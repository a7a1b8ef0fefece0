// The path-tracer log panel: the logger's lines as a table, newest first (time, icon,
// message). Progress lines of one event update a single row. A context menu clears one
// row or all of them.
#pragma once

#include <QDockWidget>
#include <QTableWidget>

class QLogger;

class QTimeTableWidgetItem : public QTableWidgetItem
{
public:
    QTimeTableWidgetItem();
};

class QTableItemMessage : public QTableWidgetItem
{
public:
    QTableItemMessage(const QString& Message, int Type);
};

class QTableItemProgress : public QTableWidgetItem
{
public:
    QTableItemProgress(const QString& Event, float Progress);
};

class QLogWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit QLogWidget(QWidget* pParent = nullptr);
    void SetLogger(QLogger* pLogger);
    QSize sizeHint() const override { return QSize(100, 500); }
    // The entries the context menu offers for the current state ("Clear" only with a
    // current row).
    QStringList MenuEntries() const;

public slots:
    void OnLog(const QString& Message, const int& Type);
    void OnLog(const QString& Message, const QString& Icon);
    void OnLogProgress(const QString& Event, const float& Progress);
    void OnClear();
    void OnClearAll();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void AddLine(const QString& Message, const QIcon& Icon, int Type);
    QLogger* Logger = nullptr;
};

class QLogDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit QLogDockWidget(QWidget* pParent = nullptr);
    QLogWidget LogWidget;
};
