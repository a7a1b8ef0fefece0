// The path-tracer statistics panel: a tree of (property, value, unit) rows under five
// fixed groups. Any row may serve as the group of later values, so reporters build nested
// sections by naming an existing row. Expanded when rendering starts, emptied when it ends.
#pragma once

#include <QDockWidget>
#include <QTreeWidget>

class QStatisticsWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QStatisticsWidget(QWidget* pParent = nullptr);
    QSize sizeHint() const override { return QSize(550, 900); }
    // The first row, depth first, whose first column reads Name; null when none.
    QTreeWidgetItem* FindItem(const QString& Name) const;

public slots:
    void OnRenderBegin();
    void OnRenderEnd();
    void OnStatisticChanged(const QString& Group, const QString& Name, const QString& Value,
                            const QString& Unit, const QString& Icon);
    void OnStatisticChanged(const QString& Group, const QString& Name, const QString& Value,
                            const QString& Unit);

private:
    void PopulateTree();
    QTreeWidgetItem* AddItem(QTreeWidgetItem* pParent, const QString& Name, const QString& Value,
                             const QString& Unit, const QString& Icon);
    void ExpandAll(bool Expand);
    void UpdateStatistic(const QString& Group, const QString& Name, const QString& Value,
                         const QString& Unit, const QString& Icon);
};

class QStatisticsDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit QStatisticsDockWidget(QWidget* pParent = nullptr);
    QStatisticsWidget StatisticsWidget;
};
