/*
 * Shows log messages as table rows made of a time cell, an icon cell and a text cell. SetLogger
 * connects a logger's signals to the OnLog and OnLogProgress slots. Plain messages go through
 * AddLine, which puts a new row on top, while a progress report rewrites the row that already
 * shows its event, if there is one. The context menu leads to the two clearing slots, and the dock
 * widget ties one such table to the global logger.
 */
#include "QLogWidget.h"

#include "PathTracerUi.h"
#include "QLogger.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTime>

namespace
{
QFont ArialFont(int Points)
{
    return QFont("Arial", Points);
}
}

QTimeTableWidgetItem::QTimeTableWidgetItem()
    : QTableWidgetItem(QTime::currentTime().toString("hh:mm:ss"))
{
    setFont(ArialFont(8));
    setToolTip(text());
    setStatusTip("Message recorded at " + text());
}

// The prefix goes only into the tool tip and status tip; the cell itself shows Message alone. Type
// is tested as a bit, so 2 and 3 both count as critical.
QTableItemMessage::QTableItemMessage(const QString& Message, int Type) : QTableWidgetItem(Message)
{
    setFont(ArialFont(8));
    const QString prefix = (Type & 2) ? QString("Critical error: ") : QString();
    setToolTip(prefix + Message);
    setStatusTip(prefix + Message);
}

QTableItemProgress::QTableItemProgress(const QString& Event, float Progress)
    : QTableWidgetItem(Event + (Progress == 100.0f ? QString("... Done") : QString::number(Progress, 'f', 2)))
{
    setFont(ArialFont(7));
}

QLogWidget::QLogWidget(QWidget* pParent) : QTableWidget(pParent)
{
    setColumnCount(3);
    setHorizontalHeaderLabels({"time", "", "message"});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(1, 25);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setAlternatingRowColors(true);
}

// Call it once per logger: connections add up, so a second call with the same one would show its
// lines twice. QOverload is needed because Log and OnLog both have a version with a number and one
// with an icon name.
void QLogWidget::SetLogger(QLogger* pLogger)
{
    Logger = pLogger;
    if (!Logger) {
        Log("No valid logger specified!", 0);
        return;
    }
    connect(Logger, QOverload<const QString&, const int&>::of(&QLogger::Log), this,
            QOverload<const QString&, const int&>::of(&QLogWidget::OnLog));
    connect(Logger, QOverload<const QString&, const QString&>::of(&QLogger::Log), this,
            QOverload<const QString&, const QString&>::of(&QLogWidget::OnLog));
    connect(Logger, &QLogger::LogProgress, this, &QLogWidget::OnLogProgress);
}

void QLogWidget::AddLine(const QString& Message, const QIcon& Icon, int Type)
{
    // The row has to exist before setItem can fill it. Inserting at 0 pushes older lines down, and
    // the table takes ownership of the cells.
    insertRow(0);
    setItem(0, 0, new QTimeTableWidgetItem());
    auto* icon = new QTableWidgetItem(Icon, QString());
    setItem(0, 1, icon);
    setItem(0, 2, new QTableItemMessage(Message, Type));
    setRowHeight(0, 18);
}

// Type 0 and type 2 have icons of their own; another type leaves the icon cell blank.
void QLogWidget::OnLog(const QString& Message, const int& Type)
{
    QIcon icon;
    if (Type == 0)
        icon = GetIcon("information");
    else if (Type == 2)
        icon = GetIcon("exclamation-red");
    AddLine(Message, icon, Type);
}

void QLogWidget::OnLog(const QString& Message, const QString& Icon)
{
    AddLine(Message, GetIcon(Icon), 0);
}

// Searches from the top, so the newest row with a cell starting with Event is reused, even one
// that already reads "... Done". Without a match a new top row is made. Replacing the cells also
// renews the time; setItem deletes the old ones.
void QLogWidget::OnLogProgress(const QString& Event, const float& Progress)
{
    int row = -1;
    for (int r = 0; r < rowCount() && row < 0; ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (item(r, c) && item(r, c)->text().startsWith(Event)) {
                row = r;
                break;
            }
    if (row < 0) {
        insertRow(0);
        row = 0;
    }
    setItem(row, 0, new QTimeTableWidgetItem());
    setItem(row, 1, new QTableWidgetItem(QString()));
    setItem(row, 2, new QTableItemProgress(Event, Progress));
    setRowHeight(0, 18);
}

void QLogWidget::OnClear()
{
    if (currentRow() >= 0)
        removeRow(currentRow());
}

void QLogWidget::OnClearAll()
{
    // clear() empties the cells but keeps the row count, so the rows have to be dropped
    // separately.
    clear();
    setRowCount(0);
}

QStringList QLogWidget::MenuEntries() const
{
    QStringList entries;
    if (currentRow() >= 0)
        entries << "Clear";
    entries << "Clear All";
    return entries;
}

// The condition for "Clear" is the same as in MenuEntries; change both together.
void QLogWidget::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu menu("Log", this);
    if (currentRow() >= 0)
        menu.addAction(GetIcon("cross-small"), "Clear", this, &QLogWidget::OnClear);
    menu.addAction(GetIcon("cross"), "Clear All", this, &QLogWidget::OnClearAll);
    menu.exec(pEvent->globalPos());
}

QLogDockWidget::QLogDockWidget(QWidget* pParent) : QDockWidget(pParent)
{
    setWindowTitle("Log");
    setToolTip("Log");
    LogWidget.SetLogger(&gLogger);
    // LogWidget is a member, yet setWidget makes the dock its parent. It is destroyed before the
    // QDockWidget base and leaves the parent's child list then, so it is not deleted twice.
    setWidget(&LogWidget);
}
