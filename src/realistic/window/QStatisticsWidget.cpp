/*
 * Keeps a tree of rendering figures up to date from the signals of the global status object. The
 * constructor creates the fixed group rows first and then connects, so those groups exist before a
 * value arrives. A reported value goes through UpdateStatistic, which finds its group by name and
 * either rewrites a child row or adds one. The start of rendering expands the tree; the end
 * collapses it and deletes the rows below the fixed groups.
 */
#include "QStatisticsWidget.h"

#include "CStatus.h"
#include "PathTracerUi.h"

#include <QHeaderView>

#include <QTreeWidgetItemIterator>

namespace
{
// Pairs of row name and icon name. PopulateTree creates the rows from them and OnRenderEnd finds
// them again by the same names, so an entry added here is both shown and emptied.
const char* const Groups[][2] = {{"Performance", "application-monitor"},
                                 {"Volume", "grid"},
                                 {"Memory", "memory"},
                                 {"Camera", "camera"},
                                 {"Graphics Card", "graphic-card"}};
}

QStatisticsWidget::QStatisticsWidget(QWidget* pParent) : QTreeWidget(pParent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setToolTip("Statistics");
    setStatusTip("Statistics");
    setColumnCount(3);
    setHeaderLabels({"Property", "Value", "Unit"});
    setColumnWidth(0, 260);
    setColumnWidth(1, 150);
    setColumnWidth(2, 100);
    header()->hide();
    PopulateTree();
    connect(&gStatus, &CStatus::RenderBegin, this, &QStatisticsWidget::OnRenderBegin);
    connect(&gStatus, &CStatus::RenderEnd, this, &QStatisticsWidget::OnRenderEnd);
    // The signal is tied to the version with an icon; QOverload is needed because the slot also
    // exists without one.
    connect(&gStatus, &CStatus::StatisticChanged, this,
            QOverload<const QString&, const QString&, const QString&, const QString&, const QString&>::of(
                &QStatisticsWidget::OnStatisticChanged));
}

void QStatisticsWidget::PopulateTree()
{
    for (const auto& group : Groups)
        AddItem(nullptr, group[0], QString(), QString(), group[1]);
}

QTreeWidgetItem* QStatisticsWidget::AddItem(QTreeWidgetItem* pParent, const QString& Name, const QString& Value,
                                            const QString& Unit, const QString& Icon)
{
    // Either constructor attaches the new item to its parent, which then owns it.
    auto* item = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(this);
    item->setText(0, Name);
    item->setText(1, Value);
    item->setText(2, Unit);
    item->setIcon(0, GetIcon(Icon));
    return item;
}

QTreeWidgetItem* QStatisticsWidget::FindItem(const QString& Name) const
{
    // The iterator walks depth first: an item, its descendants, then the next sibling.
    for (QTreeWidgetItemIterator it(const_cast<QStatisticsWidget*>(this)); *it; ++it)
        if ((*it)->text(0) == Name)
            return *it;
    return nullptr;
}

void QStatisticsWidget::ExpandAll(bool Expand)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setExpanded(Expand);
}

// An unknown group becomes a new top-level row. For example, "Memory", "Used", "10", "MB" adds a
// child under "Memory", and a later "12" rewrites that child's value. Only direct children are
// compared, and Icon counts only when a row is created: an update keeps the old one.
void QStatisticsWidget::UpdateStatistic(const QString& Group, const QString& Name, const QString& Value,
                                        const QString& Unit, const QString& Icon)
{
    QTreeWidgetItem* group = FindItem(Group);
    if (!group) {
        group = new QTreeWidgetItem(this);
        group->setText(0, Group);
    } else {
        bool matched = false;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* child = group->child(i);
            if (child->text(0) == Name) {
                child->setText(1, Value);
                child->setText(2, Unit);
                matched = true;
            }
        }
        if (matched)
            return;
    }
    AddItem(group, Name, Value, Unit, Icon);
}

void QStatisticsWidget::OnRenderBegin()
{
    ExpandAll(true);
}

// The group rows themselves stay for the next run. takeChildren detaches the rows and hands over
// their ownership, so they must be deleted here; deleting a row also deletes the rows nested in
// it.
void QStatisticsWidget::OnRenderEnd()
{
    ExpandAll(false);
    for (const auto& name : Groups)
        if (QTreeWidgetItem* group = FindItem(name[0]))
            qDeleteAll(group->takeChildren());
}

void QStatisticsWidget::OnStatisticChanged(const QString& Group, const QString& Name, const QString& Value,
                                           const QString& Unit, const QString& Icon)
{
    UpdateStatistic(Group, Name, Value, Unit, Icon);
}

void QStatisticsWidget::OnStatisticChanged(const QString& Group, const QString& Name, const QString& Value,
                                           const QString& Unit)
{
    UpdateStatistic(Group, Name, Value, Unit, QString());
}

QStatisticsDockWidget::QStatisticsDockWidget(QWidget* pParent) : QDockWidget(pParent)
{
    setWindowTitle("Estatisticas");
    setToolTip("<img src=':/Images/application-list.png'><div>Rendering statistics</div>");
    setWindowIcon(GetIcon("application-list"));
    // The dock becomes the parent of its own member. The member is destroyed before the
    // QDockWidget base and leaves the child list then, so it is not deleted a second time.
    setWidget(&StatisticsWidget);
}
