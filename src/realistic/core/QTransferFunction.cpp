/*
 * Keeps a list of nodes sorted by intensity and turns edits of it into Changed and
 * SelectionChanged signals. AddNode and RemoveNode renumber the nodes, so that an ID is a list
 * position, and then recompute the range each node may move in. An edit made on a node itself
 * comes back through OnNodeChanged, which refreshes the ranges and passes it on as Changed. The
 * object owns its nodes: callers hand in a QNode to be copied, and pointers to the stored nodes
 * die with a removal or an assignment. Assignment and loading block the signals while they work
 * and announce the result once at the end.
 */
#include "QTransferFunction.h"

#include "QLogger.h"

#include <algorithm>

QTransferFunction gTransferFunction;

QTransferFunction::QTransferFunction(QObject* pParent, const QString& Name) : QPresetXML(pParent, Name)
{
}

// A QObject has no copy constructor of its own, so the base starts fresh without a parent and
// operator= does the copying. Default() needs this to return a preset by value.
QTransferFunction::QTransferFunction(const QTransferFunction& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QTransferFunction::~QTransferFunction()
{
    // The nodes are also QObject children of this object. Deleting them here detaches each from
    // its parent, so the QObject destructor does not delete them again.
    qDeleteAll(m_Nodes);
}

QTransferFunction& QTransferFunction::operator=(const QTransferFunction& Other)
{
    QPresetXML::operator=(Other);
    blockSignals(true);
    // Assigning an object to itself must skip the copying, as deleting m_Nodes would destroy the
    // source too. The selection is cleared before the nodes it may point to are deleted.
    if (this != &Other) {
        m_pSelectedNode = nullptr;
        qDeleteAll(m_Nodes);
        m_Nodes.clear();
        for (const QNode* node : Other.m_Nodes) {
            QNode* copy = new QNode(*node);
            copy->setParent(this);
            m_Nodes.append(copy);
        }
    }
    // Self-assignment arrives here with nodes that are already connected; UniqueConnection keeps
    // them from getting a second connection and reporting each edit twice.
    for (QNode* node : m_Nodes)
        connect(node, &QNode::NodeChanged, this, &QTransferFunction::OnNodeChanged, Qt::UniqueConnection);
    m_DensityScale = Other.m_DensityScale;
    m_ShadingType = Other.m_ShadingType;
    m_GradientFactor = Other.m_GradientFactor;
    UpdateNodeRanges();
    blockSignals(false);
    emit Changed();
    // The selection of Other is not carried over, since its pointer belongs to the other object's
    // nodes. The first node is selected instead, or null for an empty list.
    m_pSelectedNode = m_Nodes.isEmpty() ? nullptr : m_Nodes.first();
    emit SelectionChanged(m_pSelectedNode);
    return *this;
}

// Must follow every change of order or count: RemoveNode and the previous/next selection find a
// node's position through its ID.
void QTransferFunction::RenumberNodes()
{
    for (int i = 0; i < m_Nodes.size(); ++i)
        m_Nodes[i]->SetID(i);
}

int QTransferFunction::IndexOfID(int ID) const
{
    for (int i = 0; i < m_Nodes.size(); ++i)
        if (m_Nodes[i]->GetID() == ID)
            return i;
    return -1;
}

// Stores a copy, so the caller keeps ownership of Node. The sort is stable and the copy is
// appended first, so among nodes of equal intensity the new one ends up last.
void QTransferFunction::AddNode(const QNode& Node)
{
    QNode* copy = new QNode(Node);
    copy->setParent(this);
    m_Nodes.append(copy);
    std::stable_sort(m_Nodes.begin(), m_Nodes.end(),
                     [](const QNode* a, const QNode* b) { return a->GetIntensity() < b->GetIntensity(); });
    RenumberNodes();
    UpdateNodeRanges();
    connect(copy, &QNode::NodeChanged, this, &QTransferFunction::OnNodeChanged);

    // Runs on through equal intensities instead of stopping at the first match: the last match,
    // which is the new node, stays selected.
    for (QNode* node : m_Nodes) {
        if (node->GetIntensity() == Node.GetIntensity()) {
            m_pSelectedNode = node;
            emit SelectionChanged(node);
        }
    }
    emit Changed();
    // While LoadFromXml adds its nodes the signals are blocked, which also keeps this line out of
    // the log.
    if (!signalsBlocked())
        Log("Inserted node", "layer-select-point");
}

void QTransferFunction::RemoveNode(QNode* pNode)
{
    if (!pNode)
        return;
    disconnect(pNode, &QNode::NodeChanged, this, &QTransferFunction::OnNodeChanged);
    const int i = IndexOfID(pNode->GetID());
    if (i >= 0) {
        QNode* removed = m_Nodes.takeAt(i);
        // Cleared before the delete so that the selection never points to a freed node.
        if (m_pSelectedNode == removed)
            m_pSelectedNode = nullptr;
        delete removed;
    }
    RenumberNodes();
    UpdateNodeRanges();

    if (m_Nodes.isEmpty()) {
        m_pSelectedNode = nullptr;
    } else {
        // Selects the node before the removed one. With four nodes, removing index 3 selects index
        // 2, and removing index 0 or 1 selects index 0. A node whose ID was not found (i is -1)
        // leaves the list as it was and selects the first node.
        const int before = i <= 1 ? 0 : i - 1;
        m_pSelectedNode = m_Nodes[std::min(int(m_Nodes.size()) - 1, before)];
    }
    emit SelectionChanged(m_pSelectedNode);
    emit Changed();
    Log("Removed node", "layer-select-point");
}

void QTransferFunction::SetSelectedNode(QNode* pNode)
{
    m_pSelectedNode = pNode;
    emit SelectionChanged(m_pSelectedNode);
}

void QTransferFunction::SetSelectedNode(const int& Index)
{
    // An index outside the list is clamped: with four nodes, 9 selects index 3 and -1 selects
    // index 0. The empty list is handled apart because it has no valid bound to clamp to.
    if (m_Nodes.isEmpty())
        m_pSelectedNode = nullptr;
    else
        m_pSelectedNode = m_Nodes[qBound(0, Index, int(m_Nodes.size()) - 1)];
    emit SelectionChanged(m_pSelectedNode);
}

void QTransferFunction::SelectFirstNode()
{
    if (m_Nodes.isEmpty())
        return;
    SetSelectedNode(m_Nodes.first());
}

void QTransferFunction::SelectLastNode()
{
    if (m_Nodes.isEmpty())
        return;
    SetSelectedNode(m_Nodes.last());
}

// Stops at the first node rather than wrapping round; there it selects the same node again and
// still emits SelectionChanged. SelectNextNode does the same at the last node.
void QTransferFunction::SelectPreviousNode()
{
    if (!m_pSelectedNode)
        return;
    const int i = IndexOfID(m_pSelectedNode->GetID());
    if (i < 0)
        return;
    SetSelectedNode(m_Nodes[std::max(0, i - 1)]);
}

void QTransferFunction::SelectNextNode()
{
    if (!m_pSelectedNode)
        return;
    const int i = IndexOfID(m_pSelectedNode->GetID());
    if (i < 0)
        return;
    SetSelectedNode(m_Nodes[std::min(int(m_Nodes.size()) - 1, i + 1)]);
}

void QTransferFunction::SetDensityScale(const float& DensityScale)
{
    // An unchanged value emits nothing, because each Changed makes the render thread rebuild the
    // scene's transfer functions. The two setters below follow the same rule.
    if (DensityScale == m_DensityScale)
        return;
    m_DensityScale = DensityScale;
    emit Changed();
}

void QTransferFunction::SetShadingType(const int& ShadingType)
{
    if (ShadingType == m_ShadingType)
        return;
    m_ShadingType = ShadingType;
    emit Changed();
}

void QTransferFunction::SetGradientFactor(const float& GradientFactor)
{
    if (GradientFactor == m_GradientFactor)
        return;
    m_GradientFactor = GradientFactor;
    emit Changed();
}

void QTransferFunction::ShiftNodes(double Offset)
{
    const int count = m_Nodes.size();
    // The two end nodes are pinned, so fewer than three nodes leave nothing to shift.
    if (count < 3)
        return;
    // The inner nodes move together from where they stood when the shifting began, each kept
    // within the first and the last node. A node stopped at an end is not lost: the shift
    // taken back puts every node where it was. A change made between two shifts (a node
    // moved, a preset loaded) starts a new shifting from the nodes as they are then.
    QVector<float> current;
    for (int i = 1; i < count - 1; ++i)
        current.append(m_Nodes[i]->GetIntensity());
    // Example with nodes at 0, 0.2, 0.7 and 1: a shift of -0.3 gives targets of 0 (clamped from
    // -0.1) and 0.4. A following shift of +0.3 finds the nodes as the last shift left them, brings
    // the total back to 0 and returns them to 0.2 and 0.7.
    if (current != m_ShiftResult) {
        m_ShiftBase = current;
        m_ShiftTotal = 0.0;
    }
    m_ShiftTotal += Offset;
    const float low = m_Nodes.first()->GetIntensity();
    const float high = m_Nodes.last()->GetIntensity();
    QVector<float> target;
    for (float base : m_ShiftBase)
        target.append(std::clamp(float(double(base) + m_ShiftTotal), low, high));
    // Each node is clamped between its neighbours as it moves: moving left the left
    // neighbour goes first, moving right the right one, so no node meets a neighbour that
    // has not moved yet.
    const bool left = Offset < 0.0;
    for (int k = 0; k < count - 2; ++k) {
        const int i = left ? 1 + k : count - 2 - k;
        m_Nodes[i]->SetIntensity(target[i - 1]);
    }
    // Read back from the nodes rather than taken from target, because the next call compares these
    // values exactly with what the nodes hold.
    m_ShiftResult.clear();
    for (int i = 1; i < count - 1; ++i)
        m_ShiftResult.append(m_Nodes[i]->GetIntensity());
}

void QTransferFunction::UpdateNodeRanges()
{
    const int count = m_Nodes.size();
    for (int i = 0; i < count; ++i) {
        QNode* node = m_Nodes[i];
        // This test comes first, so a single node counts as the first one and is pinned at 0.
        if (i == 0) {
            node->SetMinX(0.0f);
            node->SetMaxX(0.0f);
        } else if (i == count - 1) {
            node->SetMinX(1.0f);
            node->SetMaxX(1.0f);
        } else {
            node->SetMinX(m_Nodes[i - 1]->GetIntensity());
            node->SetMaxX(m_Nodes[i + 1]->GetIntensity());
        }
    }
}

void QTransferFunction::OnNodeChanged(QNode* /*pNode*/)
{
    // A moved node is a bound of its neighbours, so the ranges are refreshed before listeners of
    // Changed look at the nodes.
    UpdateNodeRanges();
    emit Changed();
    SetDirty(true);
}

QTransferFunction QTransferFunction::Default()
{
    QTransferFunction preset;
    preset.SetName("Default");
    const QColor diffuse(160, 160, 164), specular(10, 10, 10), emission(0, 0, 0);
    const float nodes[4][2] = {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.7f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& n : nodes)
        preset.AddNode(QNode(nullptr, n[0], n[1], diffuse, specular, emission, 1.0f));
    preset.SetDensityScale(100.0f);
    preset.SetShadingType(2);
    preset.SetGradientFactor(10.0f);
    return preset;
}

void QTransferFunction::LoadFromXml(QDomElement& Element)
{
    QPresetXML::LoadFromXml(Element);
    blockSignals(true);
    // The first child element is taken as the node list whatever its tag, so SaveToXml has to
    // append Nodes ahead of the three values.
    const QDomElement nodes = Element.firstChildElement();
    for (QDomElement child = nodes.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // These values are only a starting point that LoadFromXml fills in. AddNode then sorts the
        // node into place, so the order in the file need not be ascending.
        QNode node(nullptr, 0.0f, 0.5f, Qt::white, Qt::white, Qt::black, 100.0f);
        node.LoadFromXml(child);
        AddNode(node);
    }
    UpdateNodeRanges();
    m_DensityScale = ReadFloat(Element, "DensityScale");
    m_ShadingType = ReadInt(Element, "ShadingType");
    m_GradientFactor = ReadFloat(Element, "GradientFactor");
    blockSignals(false);
    emit Changed();
}

QDomElement QTransferFunction::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    QDomElement preset = Document.createElement("Preset");
    Parent.appendChild(preset);
    QPresetXML::SaveToXml(Document, preset);
    QDomElement nodes = Document.createElement("Nodes");
    preset.appendChild(nodes);
    for (QNode* node : m_Nodes)
        node->SaveToXml(Document, nodes);
    WriteFloat(Document, preset, "DensityScale", m_DensityScale);
    WriteInt(Document, preset, "ShadingType", m_ShadingType);
    WriteFloat(Document, preset, "GradientFactor", m_GradientFactor);
    return preset;
}
