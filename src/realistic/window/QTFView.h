// The graphical editor of the transfer function: the nodes of gTransferFunction as a
// piecewise-linear opacity curve over normalised intensity, with the volume's histogram
// behind it. A left click on empty canvas adds a node, a left click selects one, a right
// click removes an inner node (the first and the last stay) or, on empty canvas, clears
// the selection; dragging a node moves it within its bounds.
#pragma once

#include "QHistogram.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsView>

class QNode;
class QTFView;

class QNodeItem : public QGraphicsEllipseItem
{
public:
    QNodeItem(QTFView* pView, QNode* pNode, QGraphicsItem* pParent);
    QNode* Node() const { return m_pNode; }

protected:
    QVariant itemChange(GraphicsItemChange Change, const QVariant& Value) override;

private:
    QTFView* m_pView;
    QNode* m_pNode;
    bool m_Placing = true;
};

class QTFView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit QTFView(QWidget* pParent = nullptr);
    void SetHistogram(const QHistogram& Histogram);
    void SetEnabled(bool Enabled);
    // The canvas: the view less its margins (left 25, right 15, top 10, bottom 15).
    QRect Canvas() const { return m_Canvas; }
    // Scene point of a normalised intensity and opacity.
    QPointF NodePoint(float Intensity, float Opacity) const;
    QList<QNodeItem*> NodeItems() const { return m_NodeItems; }
    QPolygonF HistogramPolygon() const { return m_HistogramPolygon; }
    bool Dragging() const { return m_Dragging; }
    void SetDragging(bool Dragging) { m_Dragging = Dragging; }

public slots:
    void OnTransferFunctionChanged();
    void OnNodeSelectionChanged(QNode* pNode);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void UpdateHistogram();
    const int m_MarginLeft = 25, m_MarginRight = 15, m_MarginTop = 10, m_MarginBottom = 15;
    QRect m_Canvas;
    QGraphicsScene m_Scene;
    QGraphicsRectItem* m_Background;
    QGraphicsPolygonItem* m_Histogram;
    QGraphicsRectItem* m_Curve;
    QGraphicsPolygonItem* m_Area;
    QList<QNodeItem*> m_NodeItems;
    QList<QGraphicsLineItem*> m_Edges;
    QHistogram m_HistogramData;
    QPolygonF m_HistogramPolygon;
    bool m_Dragging = false;
};
