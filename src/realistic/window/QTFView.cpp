/*
 * Shows the nodes of gTransferFunction as draggable items over a histogram and turns mouse input
 * into edits of that global. The view keeps no copy of the curve: the Changed and SelectionChanged
 * signals bring each edit back, and OnTransferFunctionChanged redraws from the node list.
 * Coordinates hang on m_Canvas, which resizeEvent sets before anything is drawn at a real size.
 * Nodes, edges and area are children of m_Curve and so use canvas-local pixels, while the
 * histogram uses scene pixels. During a drag the m_Dragging flag keeps the node items alive while
 * the edges and the area are rebuilt.
 */
#include "QTFView.h"

#include "QNode.h"
#include "QTransferFunction.h"

#include <QMouseEvent>
#include <cmath>
#include <cstdlib>

// m_Placing is true until the last line, so the setPos below passes through itemChange without
// being clamped or written back to the node.
QNodeItem::QNodeItem(QTFView* pView, QNode* pNode, QGraphicsItem* pParent)
    : QGraphicsEllipseItem(pParent), m_pView(pView), m_pNode(pNode)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setBrush(QColor::fromHsl(0, 100, 150, 255));
    setPen(QPen(QColor::fromHsl(0, 100, 100, 255)));
    setRect(-4, -4, 8, 8);
    // NodePoint gives a scene point, but the item's parent m_Curve sits at the canvas corner, so
    // that corner is subtracted.
    setPos(pView->NodePoint(pNode->GetIntensity(), pNode->GetOpacity()) - pView->Canvas().topLeft());
    setZValue(100000);
    m_Placing = false;
}

// Qt calls this twice for a move: before it, where the returned point replaces the proposed one,
// and after it, where the final position is stored in the node. Clamping in the first call means
// the second stores values already within the node's bounds.
QVariant QNodeItem::itemChange(GraphicsItemChange Change, const QVariant& Value)
{
    if (m_Placing)
        return QGraphicsEllipseItem::itemChange(Change, Value);
    const double w = m_pView->Canvas().width(), h = m_pView->Canvas().height();
    if (Change == ItemPositionChange && w > 0 && h > 0) {
        QPointF p = Value.toPointF();
        // The 0.01 pixel inset keeps a node off the exact limits of its range. With w = 400 and a
        // range of 0.25 to 0.5, x stays within 100.01 and 199.99.
        p.setX(qMin(qMax(p.x(), w * m_pNode->GetMinX() + 0.01), w * m_pNode->GetMaxX() - 0.01));
        // The first and the last node have an intensity range of one value.
        if (m_pNode->GetMinX() == m_pNode->GetMaxX())
            p.setX(w * m_pNode->GetMinX());
        p.setY(qMin(qMax(p.y(), h * m_pNode->GetMinY()), h * m_pNode->GetMaxY()));
        return p;
    }
    if (Change == ItemPositionHasChanged && w > 0 && h > 0) {
        // The node items are not rebuilt under the mouse; edges and area follow.
        m_pView->SetDragging(true);
        const QPointF p = pos();
        // The inverse of NodePoint in canvas-local pixels. Pixel y grows downwards, so y = 50 on a
        // canvas 200 high is an opacity of 0.75.
        m_pNode->SetIntensity(float(p.x() / w));
        m_pNode->SetOpacity(float(1.0 - p.y() / h));
        // Cleared only after both setters: a Changed signal arriving with the flag down would make
        // OnTransferFunctionChanged delete this item inside its own itemChange.
        m_pView->SetDragging(false);
    }
    return QGraphicsEllipseItem::itemChange(Change, Value);
}

QTFView::QTFView(QWidget* pParent) : QGraphicsView(pParent)
{
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(QColor(240, 240, 240));
    setRenderHint(QPainter::Antialiasing);
    setScene(&m_Scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The items start with empty shapes and get their size in resizeEvent. Their Z values stack
    // the background, the histogram and then the curve with its children.
    m_Background = m_Scene.addRect(QRectF(), QPen(QColor::fromHsl(0, 0, 140, 255)), QColor::fromHsl(0, 0, 185, 255));
    m_Background->setZValue(0);
    m_Histogram = m_Scene.addPolygon(QPolygonF(), Qt::NoPen, QColor::fromHsl(0, 100, 150, 150));
    m_Histogram->setZValue(200);
    m_Curve = m_Scene.addRect(QRectF(), Qt::NoPen, Qt::NoBrush);
    m_Curve->setZValue(300);
    m_Area = new QGraphicsPolygonItem(m_Curve);
    m_Area->setPen(Qt::NoPen);
    m_Area->setBrush(QColor::fromHsl(0, 0, 255, 100));
    SetEnabled(false);

    connect(&gTransferFunction, &QTransferFunction::Changed, this, &QTFView::OnTransferFunctionChanged);
    connect(&gTransferFunction, &QTransferFunction::SelectionChanged, this, &QTFView::OnNodeSelectionChanged);
}

// With the canvas at (25, 10) and 400 x 200 in size, intensity 0.5 and opacity 0.75 give (225,
// 60).
QPointF QTFView::NodePoint(float Intensity, float Opacity) const
{
    return QPointF(m_Canvas.left() + m_Canvas.width() * double(Intensity),
                   m_Canvas.top() + m_Canvas.height() * (1.0 - double(Opacity)));
}

// Disabling m_Curve also disables its child items, so the nodes need no loop of their own.
void QTFView::SetEnabled(bool Enabled)
{
    setEnabled(Enabled);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(m_Background), static_cast<QGraphicsItem*>(m_Histogram),
                                static_cast<QGraphicsItem*>(m_Curve)})
        item->setEnabled(Enabled);
}

void QTFView::SetHistogram(const QHistogram& Histogram)
{
    // Kept because resizeEvent has to rebuild the polygon for each new canvas size.
    m_HistogramData = Histogram;
    UpdateHistogram();
}

void QTFView::UpdateHistogram()
{
    m_HistogramPolygon.clear();
    const QList<int>& bins = m_HistogramData.GetBins();
    const double w = m_Canvas.width(), h = m_Canvas.height();
    // A largest count of 1 or less gives no logarithmic scale (ln 1 = 0): nothing is drawn.
    const bool drawable = m_HistogramData.GetEnabled() && !bins.isEmpty() && m_HistogramData.GetMax() > 1;
    m_Histogram->setVisible(drawable);
    if (!drawable) {
        m_Histogram->setPolygon(m_HistogramPolygon);
        return;
    }
    // The factor 1.2 leaves headroom: the largest bin reaches 1 / 1.2, about 83 % of the height.
    // With a maximum of 1000 and h = 200, a bin of 1000 lies at y = 33.3 and a bin of 10 at about
    // 144.4.
    const double scale = 1.2 * std::log(double(m_HistogramData.GetMax()));
    m_HistogramPolygon << QPointF(m_Canvas.left(), m_Canvas.top() + h);
    for (int k = 0; k < bins.size(); ++k) {
        const double x = w * (float(k) / float(bins.size()));
        // An empty bin is put on the base line, since the logarithm of 0 is not finite. A count of
        // 1 lands there too, as ln 1 = 0.
        const double y = bins[k] <= 0 ? h : h - h * std::log(double(bins[k])) / scale;
        m_HistogramPolygon << QPointF(m_Canvas.left() + x, m_Canvas.top() + y);
    }
    // Drops to the base line below the last bin, which lies one bin width short of the right edge:
    // 256 bins on 512 pixels end at x = 510.
    m_HistogramPolygon << QPointF(m_HistogramPolygon.last().x(), m_Canvas.top() + h);
    m_Histogram->setPolygon(m_HistogramPolygon);
}

// Rebuilds the drawing from the node list. It can run more than once for the same state, because
// old items are deleted before new ones are made.
void QTFView::OnTransferFunctionChanged()
{
    if (!m_Dragging) {
        qDeleteAll(m_NodeItems);
        m_NodeItems.clear();
        for (QNode* node : gTransferFunction.GetNodes()) {
            auto* item = new QNodeItem(this, node, m_Curve);
            m_NodeItems.append(item);
            if (gTransferFunction.GetSelectedNode() && gTransferFunction.GetSelectedNode()->GetID() == node->GetID())
                item->setSelected(true);
        }
    }
    qDeleteAll(m_Edges);
    m_Edges.clear();
    QPolygonF area;
    const QList<QNode*>& nodes = gTransferFunction.GetNodes();
    for (int i = 0; i < nodes.size(); ++i) {
        // Rounded to whole pixels for edges and area, whereas the node items keep their fractional
        // position.
        const QPointF p = (NodePoint(nodes[i]->GetIntensity(), nodes[i]->GetOpacity()) - m_Canvas.topLeft()).toPoint();
        if (i == 0)
            area << QPointF(p.x(), m_Canvas.height());
        area << p;
        if (i > 0) {
            // The area starts with a base point, so after p is appended the previous node is the
            // last but one entry: for i = 1 the list is base, p0, p1 and index 1 is p0.
            const QPointF q = area[area.size() - 2];
            auto* edge = new QGraphicsLineItem(QLineF(q, p), m_Curve);
            edge->setPen(QPen(QColor::fromHsl(0, 100, 120, 255)));
            m_Edges.append(edge);
        }
        if (i == nodes.size() - 1)
            area << QPointF(p.x(), m_Canvas.height());
    }
    m_Area->setPolygon(area);
}

void QTFView::OnNodeSelectionChanged(QNode* pNode)
{
    // Compared by address: when a node is removed, the selection moves before the items are
    // rebuilt, so an item may still point at the node just freed.
    for (QNodeItem* item : m_NodeItems)
        item->setSelected(pNode && item->Node() == pNode);
}

void QTFView::mousePressEvent(QMouseEvent* pEvent)
{
    // The base class goes first so that the scene can select the item under the mouse and begin a
    // drag; the code below then updates the transfer function.
    QGraphicsView::mousePressEvent(pEvent);
    QNodeItem* hit = nullptr;
    // items() lists the topmost item first, so of overlapping nodes the one in front is taken.
    for (QGraphicsItem* item : items(pEvent->pos()))
        if ((hit = dynamic_cast<QNodeItem*>(item)))
            break;
    if (!hit) {
        if (pEvent->button() == Qt::LeftButton && m_Canvas.contains(pEvent->pos()) && m_Canvas.width() > 0 &&
            m_Canvas.height() > 0) {
            // The inverse of NodePoint. The view position can serve as a scene point because
            // resizeEvent makes the scene rectangle equal to the view's.
            const float intensity = float(pEvent->pos().x() - m_Canvas.left()) / float(m_Canvas.width());
            const float opacity = 1.0f - float(pEvent->pos().y() - m_Canvas.top()) / float(m_Canvas.height());
            // std::rand may return more than 32767 on some platforms; the modulo then brings the
            // hue back into 0 to 359.
            const int hue = int(double(std::rand()) / 32767.0 * 359.0) % 360;
            gTransferFunction.AddNode(QNode(&gTransferFunction, intensity, opacity, QColor::fromHsl(hue, 150, 150, 255),
                                            QColor::fromHsl(0, 0, 50, 255), QColor::fromHsl(0, 0, 0, 255), 100.0f));
            OnTransferFunctionChanged();
        } else if (pEvent->button() == Qt::RightButton) {
            gTransferFunction.SetSelectedNode(static_cast<QNode*>(nullptr));
        }
        return;
    }
    if (pEvent->button() == Qt::LeftButton) {
        gTransferFunction.SetSelectedNode(hit->Node());
    } else if (pEvent->button() == Qt::RightButton) {
        QList<QNode*>& nodes = gTransferFunction.GetNodes();
        int index = -1;
        for (int i = 0; i < nodes.size(); ++i)
            if (nodes[i]->GetID() == hit->Node()->GetID())
                index = i;
        // An index of -1, for a node not found, fails the first test as well. The removal may
        // rebuild the items and delete hit, so hit must not be used after it.
        if (index > 0 && index < nodes.size() - 1)
            gTransferFunction.RemoveNode(nodes[index]);
    }
}

void QTFView::resizeEvent(QResizeEvent* pEvent)
{
    QGraphicsView::resizeEvent(pEvent);
    // Has to come first, as all the steps below read the canvas. A view of 440 x 225 gives a
    // canvas of 400 x 200 at (25, 10).
    m_Canvas = rect().adjusted(m_MarginLeft, m_MarginTop, -m_MarginRight, -m_MarginBottom);
    m_Background->setRect(m_Canvas);
    // The rectangle starts at 0, 0 and the item itself is moved to the canvas corner, which gives
    // the children their canvas-local origin.
    m_Curve->setRect(QRectF(0, 0, m_Canvas.width(), m_Canvas.height()));
    m_Curve->setPos(m_Canvas.topLeft());
    UpdateHistogram();
    OnTransferFunctionChanged();
    // Maps view pixels one to one to scene units, with the top-left alignment set in the
    // constructor; mousePressEvent relies on this.
    m_Scene.setSceneRect(rect());
}
