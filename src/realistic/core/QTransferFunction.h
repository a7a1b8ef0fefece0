// The editable transfer function ("appearance") of the path tracer: nodes kept in
// ascending order of intensity, a selected node, and the density scale, shading type and
// gradient factor. The global instance gTransferFunction is what the appearance editor
// edits; its Changed signal makes the render thread rebuild the scene's transfer functions.
#pragma once

#include "QNode.h"
#include "QPresetXML.h"

#include <QList>
#include <QVector>

class QTransferFunction : public QPresetXML
{
    Q_OBJECT

public:
    QTransferFunction(QObject* pParent = nullptr, const QString& Name = QString());
    QTransferFunction(const QTransferFunction& Other);
    ~QTransferFunction() override;
    QTransferFunction& operator=(const QTransferFunction& Other);

    void AddNode(const QNode& Node);
    void RemoveNode(QNode* pNode);

    QList<QNode*>& GetNodes() { return m_Nodes; }
    const QList<QNode*>& GetNodes() const { return m_Nodes; }
    QNode& GetNode(const int& Index) { return *m_Nodes[Index]; }

    QNode* GetSelectedNode() const { return m_pSelectedNode; }
    void SetSelectedNode(QNode* pNode);
    void SetSelectedNode(const int& Index);
    void SelectFirstNode();
    void SelectPreviousNode();
    void SelectNextNode();
    void SelectLastNode();

    float GetDensityScale() const { return m_DensityScale; }
    void SetDensityScale(const float& DensityScale);
    int GetShadingType() const { return m_ShadingType; }
    void SetShadingType(const int& ShadingType);
    float GetGradientFactor() const { return m_GradientFactor; }
    void SetGradientFactor(const float& GradientFactor);

    // Moves every inner node by Offset, each kept within the first and the last node.
    // Successive shifts add up from where the nodes stood before the first of them, so
    // shifting back restores nodes that an end had stopped.
    void ShiftNodes(double Offset);
    // The first node is pinned at 0, the last at 1; an inner node lies between its neighbours.
    void UpdateNodeRanges();

    static QTransferFunction Default();

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed();
    void SelectionChanged(QNode* pNode);

private slots:
    void OnNodeChanged(QNode* pNode);

private:
    void RenumberNodes();
    int IndexOfID(int ID) const;

    QList<QNode*> m_Nodes;
    QNode* m_pSelectedNode = nullptr;
    float m_DensityScale = 5.0f;
    int m_ShadingType = 1;
    float m_GradientFactor = 0.0f;
    // The inner nodes before the current run of shifts, its total, and the nodes it gave.
    QVector<float> m_ShiftBase;
    QVector<float> m_ShiftResult;
    double m_ShiftTotal = 0.0;
};

extern QTransferFunction gTransferFunction;
