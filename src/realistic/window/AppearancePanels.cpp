/*
 * Builds the appearance panel of the path tracer and keeps its controls in step with the shared
 * gTransferFunction and gScene. Edits travel from a widget through a slot into one of those two
 * objects; changes come back through the Changed, SelectionChanged and per-node signals, whose
 * slots refill the widgets. Step sizes and the intensity range live in gScene and are accessed
 * under gSceneMutex, while nodes, density scale and shading type are reached through
 * gTransferFunction. QAppearanceWidget joins the groups, adds the preset chooser and the fine
 * density slider, and hides the expert controls unless the full filter setting is on.
 */
#include "AppearancePanels.h"

#include "CParametros.h"
#include "CScene.h"
#include "CStatus.h"
#include "PathTracerDocks.h"
#include "PathTracerUi.h"
#include "QHistogram.h"
#include "QRenderThread.h"

#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

// ---------------------------------------------------------------- settings group

QAppearanceSettingsWidget::QAppearanceSettingsWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setLayout(&Layout);
    auto* densityLabel = new QLabel(textoIdioma("Transparencia", "Transparency"), this);
    Layout.addWidget(densityLabel, 2, 0);
    DensityScaleSlider.setRange(0.001, 100.0);
    DensityScaleSpinner.setRange(0.001, 100.0);
    DensityScaleSpinner.setDecimals(3);
    // The starting values are set before any signal is connected further down, so building the
    // panel does not write them into gTransferFunction.
    DensityScaleSlider.setValue(1.0, true);
    DensityScaleSpinner.SetValue(1.0, true);
    Layout.addWidget(&DensityScaleSlider, 2, 1);
    Layout.addWidget(&DensityScaleSpinner, 2, 2);

    ShadingTypeLabel.setText("Shading Type");
    Layout.addWidget(&ShadingTypeLabel, 3, 0);
    // OnSetShadingType works with the list index, not with the item data, so the order of these
    // entries must stay equal to the numbers 0, 1 and 2.
    ShadingType.addItem("BRDF Only", 0);
    ShadingType.addItem("Phase Function Only", 1);
    ShadingType.addItem("Hybrid", 2);
    Layout.addWidget(&ShadingType, 3, 1, 1, 2);

    GradientFactorLabel.setText(textoIdioma("Textura", "Texture"));
    Layout.addWidget(&GradientFactorLabel, 4, 0);
    GradientFactorSlider.setRange(0.001, 100.0);
    GradientFactorSpinner.setRange(0.001, 100.0);
    GradientFactorSpinner.setDecimals(3);
    GradientFactorSlider.setValue(100.0, true);
    GradientFactorSpinner.SetValue(100.0, true);
    Layout.addWidget(&GradientFactorSlider, 4, 1);
    Layout.addWidget(&GradientFactorSpinner, 4, 2);

    StepSizePrimaryRayLabel.setText("Primary Step Size");
    Layout.addWidget(&StepSizePrimaryRayLabel, 5, 0);
    StepSizePrimaryRaySlider.setRange(1.0, 10.0);
    StepSizePrimaryRaySpinner.setRange(1.0, 10.0);
    StepSizePrimaryRaySpinner.setDecimals(2);
    Layout.addWidget(&StepSizePrimaryRaySlider, 5, 1);
    Layout.addWidget(&StepSizePrimaryRaySpinner, 5, 2);

    StepSizeSecondaryRayLabel.setText("Secondary Step Size");
    Layout.addWidget(&StepSizeSecondaryRayLabel, 6, 0);
    StepSizeSecondaryRaySlider.setRange(1.0, 10.0);
    StepSizeSecondaryRaySpinner.setRange(1.0, 10.0);
    StepSizeSecondaryRaySpinner.setDecimals(2);
    Layout.addWidget(&StepSizeSecondaryRaySlider, 6, 1);
    Layout.addWidget(&StepSizeSecondaryRaySpinner, 6, 2);

    // From here on the controls are live: a change to either half of a row ends in the slot named
    // here.
    PairSliderSpinner(DensityScaleSlider, DensityScaleSpinner, this, &QAppearanceSettingsWidget::OnSetDensityScale);
    PairSliderSpinner(GradientFactorSlider, GradientFactorSpinner, this, &QAppearanceSettingsWidget::OnSetGradientFactor);
    PairSliderSpinner(StepSizePrimaryRaySlider, StepSizePrimaryRaySpinner, this,
                      &QAppearanceSettingsWidget::OnSetStepSizePrimaryRay);
    PairSliderSpinner(StepSizeSecondaryRaySlider, StepSizeSecondaryRaySpinner, this,
                      &QAppearanceSettingsWidget::OnSetStepSizeSecondaryRay);
    connect(&ShadingType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QAppearanceSettingsWidget::OnSetShadingType);
    connect(&gStatus, &CStatus::RenderBegin, this, &QAppearanceSettingsWidget::OnRenderBegin);
    connect(&gTransferFunction, &QTransferFunction::Changed, this, &QAppearanceSettingsWidget::OnTransferFunctionChanged);
}

// Fills the controls from the current state when rendering starts. Density and shading type come
// from gTransferFunction, the gradient factor and both step sizes from gScene.
void QAppearanceSettingsWidget::OnRenderBegin()
{
    DensityScaleSlider.setValue(double(gTransferFunction.GetDensityScale()));
    ShadingType.setCurrentIndex(gTransferFunction.GetShadingType());
    float gradientFactor, primary, secondary;
    {
        // The values are copied out and the lock is released before any widget is touched. The
        // step size slots take gSceneMutex themselves, so a widget signal raised while it is still
        // held here could deadlock.
        QMutexLocker lock(&gSceneMutex);
        gradientFactor = gScene.GradientFactor;
        primary = gScene.StepSizePrimaryRay;
        secondary = gScene.StepSizeSecondaryRay;
    }
    GradientFactorSlider.setValue(double(gradientFactor));
    ShowOnRow(StepSizePrimaryRaySlider, StepSizePrimaryRaySpinner, primary);
    ShowOnRow(StepSizeSecondaryRaySlider, StepSizeSecondaryRaySpinner, secondary);
}

void QAppearanceSettingsWidget::OnSetDensityScale(double DensityScale)
{
    gTransferFunction.SetDensityScale(float(DensityScale));
}

// Refreshes the rows after a change made elsewhere, such as a loaded preset. Setting the combo box
// to a new index runs OnSetShadingType, which writes the same type back; the loop ends there
// because QComboBox stays silent when the index does not change.
void QAppearanceSettingsWidget::OnTransferFunctionChanged()
{
    ShowOnRow(DensityScaleSlider, DensityScaleSpinner, gTransferFunction.GetDensityScale());
    ShowOnRow(GradientFactorSlider, GradientFactorSpinner, gTransferFunction.GetGradientFactor());
    ShadingType.setCurrentIndex(gTransferFunction.GetShadingType());
}

// Stores the shading type and enables the gradient factor row for index 2 (Hybrid) alone. The row
// is greyed out for the other types, but its value is kept.
void QAppearanceSettingsWidget::OnSetShadingType(int Index)
{
    gTransferFunction.SetShadingType(Index);
    const bool hybrid = Index == 2;
    GradientFactorLabel.setEnabled(hybrid);
    GradientFactorSlider.setEnabled(hybrid);
    GradientFactorSpinner.setEnabled(hybrid);
}

void QAppearanceSettingsWidget::OnSetGradientFactor(double GradientFactor)
{
    gTransferFunction.SetGradientFactor(float(GradientFactor));
}

// Writes the step size and raises the dirty flag under one lock, so a thread that also takes
// gSceneMutex cannot see the new value without the flag, or the flag without the value.
void QAppearanceSettingsWidget::OnSetStepSizePrimaryRay(double StepSizePrimaryRay)
{
    QMutexLocker lock(&gSceneMutex);
    gScene.StepSizePrimaryRay = float(StepSizePrimaryRay);
    gScene.DirtyFlags.SetFlag(TracerSettingsChanged);
}

void QAppearanceSettingsWidget::OnSetStepSizeSecondaryRay(double StepSizeSecondaryRay)
{
    QMutexLocker lock(&gSceneMutex);
    gScene.StepSizeSecondaryRay = float(StepSizeSecondaryRay);
    gScene.DirtyFlags.SetFlag(TracerSettingsChanged);
}

// Reduces the group to its simple form: the density and gradient rows keep their label and slider
// but lose the spinner, and the shading and step size rows vanish whole. The hidden widgets stay
// connected and still follow the transfer function.
void QAppearanceSettingsWidget::hideControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{&DensityScaleSpinner, &ShadingTypeLabel, &ShadingType,
                                                      &GradientFactorSpinner, &StepSizePrimaryRayLabel,
                                                      &StepSizePrimaryRaySlider, &StepSizePrimaryRaySpinner,
                                                      &StepSizeSecondaryRayLabel, &StepSizeSecondaryRaySlider,
                                                      &StepSizeSecondaryRaySpinner})
        w->hide();
}

// ---------------------------------------------------------------- colour ramps

namespace
{
// Hue runs from 0 to 359 and the other three arguments from 0 to 255, as QColor::fromHsl expects;
// alpha defaults to opaque.
QColor Hsl(int h, int s, int l, int a = 255)
{
    return QColor::fromHsl(h, s, l, a);
}
}

QGradientRamp::QGradientRamp(const QString& Name, QWidget* pParent) : QWidget(pParent), m_Name(Name.toLower())
{
    // The checkerboard squares take half the height, so 18 pixels give two rows of 9.
    setFixedHeight(18);
}

void QGradientRamp::SetStops(const QGradientStops& Stops)
{
    if (Stops != m_Stops)
        m_Stops = Stops;
    update();
}

// Splits the width into checkerboard columns of half the height, the last one taking what is left,
// so that the widths add up to Width exactly. For 100 by 18 the side is 9 and n is (100 + 8) / 9 =
// 12: eleven columns of 9 cover 99 pixels and the last is 1 wide. A width of 99 gives eleven full
// columns.
QList<int> QGradientRamp::CheckerColumns(int Width, int Height)
{
    QList<int> columns;
    const int side = Height / 2;
    // A height below 2 makes the side 0, which would divide by zero in the next step; an empty
    // list simply paints no squares.
    if (side <= 0 || Width <= 0)
        return columns;
    const int n = (Width + side - 1) / side;
    for (int k = 0; k < n - 1; ++k)
        columns << side;
    columns << Width - (n - 1) * side;
    return columns;
}

// Works on a copy, so m_Stops keeps the colours as given and the ramp regains them when it is
// enabled again.
QGradientStops QGradientRamp::PaintedStops() const
{
    QGradientStops stops = m_Stops;
    for (QGradientStop& stop : stops) {
        // A disabled ramp turns light grey and has its alpha cut here and once more below, so an
        // opaque stop ends at about 0.8 * 0.8 = 0.64. An enabled one gets just the second cut and
        // ends at 0.8.
        if (!isEnabled())
            stop.second = Hsl(stop.second.hslHue(), 0, 200, int(stop.second.alpha() * 0.8));
        stop.second.setAlphaF(stop.second.alphaF() * 0.8);
    }
    return stops;
}

// Ties the gradient axis to the widget's current width, so stop position 0 falls on the left edge
// and 1 on the right. Without this the colours would not follow a resize.
void QGradientRamp::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_Gradient.setStart(rect().left(), 0);
    m_Gradient.setFinalStop(rect().right(), 0);
}

// Paints from back to front: checkerboard, translucent gradient, frame, then the name. The order
// matters, as the squares show through the gradient to make its transparency visible.
void QGradientRamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool on = isEnabled();
    const QColor first = on ? Hsl(0, 0, 160) : Hsl(0, 0, 180);
    const QColor second = on ? Hsl(0, 0, 230) : Hsl(0, 0, 210);
    const int side = height() / 2;
    int x = 0, k = 0;
    for (int w : CheckerColumns(width(), height())) {
        // The lower row uses the two greys in the opposite order to the upper row, which turns
        // stripes into a checkerboard.
        painter.fillRect(x, 0, w, side, k % 2 == 0 ? first : second);
        painter.fillRect(x, side, w, side, k % 2 == 0 ? second : first);
        x += w;
        ++k;
    }
    m_Gradient.setStops(PaintedStops());
    painter.fillRect(rect(), m_Gradient);
    painter.setPen(QPen(on ? Hsl(0, 0, 100) : Hsl(0, 0, 150), 1));
    // A one pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
    // height, so the rectangle is shrunk to keep the right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(QFont("Arial", 7));
    painter.setPen(on ? Hsl(0, 0, 80) : Hsl(0, 0, 150));
    painter.drawText(rect(), Qt::AlignCenter, m_Name);
    // The name is drawn a second time in light grey for an embossed look. The painter shift and
    // the rectangle's own offset add up, so the copy sits 1.1 pixels left of and 0.5 above the
    // dark text.
    painter.translate(-0.55, -0.25);
    painter.setPen(Hsl(0, 0, 230));
    painter.drawText(QRectF(-0.55, -0.25, width(), height()), Qt::AlignCenter, m_Name);
}

// ---------------------------------------------------------------- transfer-function group

QTransferFunctionWidget::QTransferFunctionWidget(QWidget* pParent)
    : QGroupBox(pParent), m_Diffuse("Diffuse"), m_Specular("Specular"), m_Emission("Emission")
{
    setTitle("Ajustes do filtro");
    setToolTip("Transfer function properties");
    setStatusTip("Transfer function properties");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setLayout(&m_Layout);
    m_Layout.setContentsMargins(5, 5, 5, 15);
    m_Layout.setSpacing(10);
    m_TopLayout.setContentsMargins(0, 0, 0, 0);
    m_TopLayout.addWidget(&m_TFView, 0, 0);
    m_Layout.addLayout(&m_TopLayout, 1, 1);
    m_RampsLayout.setContentsMargins(25, 0, 15, 0);
    m_RampsLayout.addWidget(&m_Diffuse, 0, 0);
    m_RampsLayout.addWidget(&m_Specular, 1, 0);
    m_RampsLayout.addWidget(&m_Emission, 2, 0);
    m_Layout.addLayout(&m_RampsLayout, 2, 1);
    m_TFView.setMinimumHeight(180);

    // These stops are placeholders; the first Changed signal replaces them with colours taken from
    // the nodes.
    m_Diffuse.SetStops({{0.0, QColor(100, 100, 100, 50)}, {1.0, Hsl(30, 150, 100)}});
    m_Specular.SetStops({{0.0, QColor(100, 100, 100, 50)}, {1.0, Hsl(130, 150, 100)}});
    m_Emission.SetStops({{0.0, QColor(100, 100, 100, 50)}, {1.0, Hsl(200, 150, 50)}});

    connect(&gStatus, &CStatus::RenderBegin, this, &QTransferFunctionWidget::OnRenderBegin);
    connect(&gStatus, &CStatus::RenderEnd, this, &QTransferFunctionWidget::OnRenderEnd);
    connect(&gTransferFunction, &QTransferFunction::Changed, this, &QTransferFunctionWidget::OnUpdateGradients);
}

void QTransferFunctionWidget::OnRenderBegin()
{
    m_TFView.SetEnabled(true);
    m_TFView.SetHistogram(gHistogram);
}

// Reverses OnRenderBegin: the view is disabled and given an empty histogram, so the data of a
// finished render does not stay on display.
void QTransferFunctionWidget::OnRenderEnd()
{
    m_TFView.SetEnabled(false);
    m_TFView.SetHistogram(QHistogram());
}

// Rebuilds the three ramps from the node list, one stop per node at its normalised intensity.
// Opacity enters through the diffuse ramp alone; the specular and emission stops keep the alpha of
// their own colours.
void QTransferFunctionWidget::OnUpdateGradients()
{
    QGradientStops diffuse, specular, emission;
    for (QNode* node : gTransferFunction.GetNodes()) {
        QColor d = node->GetDiffuse();
        // QColor takes an alpha from 0 to 1, hence the clamp.
        d.setAlphaF(qBound(0.0, double(node->GetOpacity()), 1.0));
        diffuse << QGradientStop(node->GetIntensity(), d);
        specular << QGradientStop(node->GetIntensity(), node->GetSpecular());
        emission << QGradientStop(node->GetIntensity(), node->GetEmission());
    }
    m_Diffuse.SetStops(diffuse);
    m_Specular.SetStops(specular);
    m_Emission.SetStops(emission);
}

void QTransferFunctionWidget::hideControls()
{
    hide();
}

// ---------------------------------------------------------------- node selection

QNodeSelectionWidget::QNodeSelectionWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Node Selection");
    setToolTip("Node Selection");
    setStatusTip("Node Selection");
    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    NodeSelection.setToolTip("Node selection");
    NodeSelection.setStatusTip("Node selection");
    m_Layout.addWidget(&NodeSelection, 0, 0);
    // One table row describes each button, so icon, tooltip, size, column and slot stay together.
    // Column 1 is left free, and the slots fire on press rather than on release.
    const struct
    {
        QPushButton* button;
        int column;
        const char* icon;
        const char* tip;
        int size;
        void (QNodeSelectionWidget::*slot)();
    } buttons[] = {{&FirstNode, 2, "control-stop-180", "Select first node", 22, &QNodeSelectionWidget::OnFirstNode},
                   {&PreviousNode, 3, "control-180", "Select previous node", 22, &QNodeSelectionWidget::OnPreviousNode},
                   {&NextNode, 4, "control", "Select next node", 20, &QNodeSelectionWidget::OnNextNode},
                   {&LastNode, 5, "control-stop", "Select Last node", 22, &QNodeSelectionWidget::OnLastNode},
                   {&DeleteNode, 6, "cross", "Delete selected node", 20, &QNodeSelectionWidget::OnDeleteNode}};
    for (const auto& b : buttons) {
        b.button->setIcon(GetIcon(b.icon));
        b.button->setToolTip(b.tip);
        b.button->setStatusTip(b.tip);
        b.button->setFixedSize(b.size, b.size);
        m_Layout.addWidget(b.button, 0, b.column);
        connect(b.button, &QPushButton::pressed, this, b.slot);
    }
    connect(&NodeSelection, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            QOverload<int>::of(&QNodeSelectionWidget::OnNodeSelectionChanged));
    connect(&gTransferFunction, &QTransferFunction::SelectionChanged, this,
            QOverload<QNode*>::of(&QNodeSelectionWidget::OnNodeSelectionChanged));
    // The cast names the pointer overload, which refreshes the controls from the current
    // selection. It runs again after node 0 is selected, so the list and buttons match that
    // selection.
    OnNodeSelectionChanged(static_cast<QNode*>(nullptr));
    if (!gTransferFunction.GetNodes().isEmpty())
        gTransferFunction.SetSelectedNode(0);
    OnNodeSelectionChanged(static_cast<QNode*>(nullptr));
}

// Refreshes the list, buttons and tooltips. The argument is ignored and the selected node is asked
// from gTransferFunction, so callers may pass null. With nothing selected it returns early and
// leaves the controls as they were.
void QNodeSelectionWidget::OnNodeSelectionChanged(QNode*)
{
    QNode* selected = gTransferFunction.GetSelectedNode();
    if (!selected)
        return;
    const QList<QNode*>& nodes = gTransferFunction.GetNodes();
    int i = 0;
    // Nodes are matched by ID, and i becomes the zero-based position that all the button rules
    // below depend on.
    while (i < nodes.size() && nodes[i]->GetID() != selected->GetID())
        ++i;
    const int n = nodes.size();
    {
        // The list is rebuilt from scratch because the number of nodes may have changed. Without
        // the blocker, clear() and the first addItem would emit index changes, and the int
        // overload would move the selection in the middle of the rebuild.
        QSignalBlocker blocker(&NodeSelection);
        NodeSelection.clear();
        for (int k = 0; k < n; ++k)
            NodeSelection.addItem(QString("Node %1").arg(k + 1));
        NodeSelection.setCurrentIndex(i);
    }
    PreviousNode.setEnabled(i >= 1);
    NextNode.setEnabled(i < n - 1);
    // The first and last nodes cannot be deleted through this button; with five nodes it is
    // enabled for positions 1 to 3.
    DeleteNode.setEnabled(i != 0 && i != n - 1);
    FirstNode.setEnabled(true);
    LastNode.setEnabled(true);
    // Positions count from 0 but names count from 1. At i = 2, which is Node 3, the previous node
    // is therefore number i = 2 and the next is number i + 2 = 4.
    const QString previous = i < 1 ? QString("No previous node") : QString("Select node %1").arg(i);
    const QString next = i >= n - 1 ? QString("No next node") : QString("Select node %1").arg(i + 2);
    PreviousNode.setToolTip(previous);
    PreviousNode.setStatusTip(previous);
    NextNode.setToolTip(next);
    NextNode.setStatusTip(next);
}

// Handles a choice made in the combo box: it moves the shared selection first and then refreshes,
// since the refresh reads the selection back.
void QNodeSelectionWidget::OnNodeSelectionChanged(int Index)
{
    gTransferFunction.SetSelectedNode(Index);
    OnNodeSelectionChanged(static_cast<QNode*>(nullptr));
}

void QNodeSelectionWidget::OnFirstNode() { gTransferFunction.SelectFirstNode(); }
void QNodeSelectionWidget::OnPreviousNode() { gTransferFunction.SelectPreviousNode(); }
void QNodeSelectionWidget::OnNextNode() { gTransferFunction.SelectNextNode(); }
void QNodeSelectionWidget::OnLastNode() { gTransferFunction.SelectLastNode(); }

// The rule for the end nodes is kept by the button's enabled state; this method itself tests just
// for a selection.
void QNodeSelectionWidget::OnDeleteNode()
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        gTransferFunction.RemoveNode(node);
}

// ---------------------------------------------------------------- node properties

namespace
{
// The volume's intensity range as the scene record holds it.
void IntensityRange(float& Minimum, float& Extent)
{
    // Both values are read under one lock so that they belong to the same volume state.
    QMutexLocker lock(&gSceneMutex);
    Minimum = gScene.IntensityRange.Min;
    Extent = gScene.IntensityRange.Range;
}

// Tells whether a node lies between two others, comparing pointers with the ends of the list. An
// empty list gives false. The end nodes count as fixed in intensity, so their row stays disabled.
bool InnerNode(QNode* pNode)
{
    const QList<QNode*>& nodes = gTransferFunction.GetNodes();
    return !nodes.isEmpty() && pNode != nodes.first() && pNode != nodes.last();
}

void EnableRow(bool Enabled, std::initializer_list<QWidget*> Row)
{
    for (QWidget* w : Row)
        w->setEnabled(Enabled);
}
}

QNodePropertiesWidget::QNodePropertiesWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Node Properties");
    setToolTip("Node Properties");
    setStatusTip("Node Properties");
    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);

    IntensityLabel.setText("Intensity");
    IntensityLabel.setFixedWidth(50);
    IntensityLabel.setToolTip("Node Intensity");
    IntensityLabel.setStatusTip("Node Intensity");
    IntensitySlider.setStatusTip("Node Intensity");
    IntensitySlider.setToolTip("Drag to change node intensity");
    IntensitySpinner.setToolTip("Node Position");
    IntensitySpinner.setStatusTip("Node Position");
    // No range is set for intensity here, because it depends on the selected node and the volume;
    // OnNodeIntensityChanged sets it.
    IntensitySpinner.setSingleStep(1);
    m_Layout.addWidget(&IntensityLabel, 1, 0);
    m_Layout.addWidget(&IntensitySlider, 1, 1);
    m_Layout.addWidget(&IntensitySpinner, 1, 2);

    OpacityLabel.setText("Opacity");
    for (QWidget* w : std::initializer_list<QWidget*>{&OpacityLabel, &OpacitySlider, &OpacitySpinner}) {
        w->setToolTip("Node Opacity");
        w->setStatusTip("Node Opacity");
    }
    OpacitySlider.setRange(0.0, 1.0);
    OpacitySpinner.setRange(0.0, 1.0);
    OpacitySpinner.setDecimals(3);
    OpacitySpinner.setSingleStep(0.01);
    m_Layout.addWidget(&OpacityLabel, 2, 0);
    m_Layout.addWidget(&OpacitySlider, 2, 1);
    m_Layout.addWidget(&OpacitySpinner, 2, 2);

    m_Layout.addWidget(new QLabel("Diffuse", this), 3, 0);
    m_Layout.addWidget(&Diffuse, 3, 1, 1, 2);
    m_Layout.addWidget(new QLabel("Specular", this), 4, 0);
    m_Layout.addWidget(&Specular, 4, 1, 1, 2);

    GlossinessLabel.setText("Glossiness");
    for (QWidget* w : std::initializer_list<QWidget*>{&GlossinessLabel, &GlossinessSlider, &GlossinessSpinner}) {
        w->setToolTip("Glossiness");
        w->setStatusTip("Glossiness");
    }
    GlossinessSlider.setRange(0.0, 1.0);
    GlossinessSpinner.setRange(0.0, 1.0);
    GlossinessSpinner.setDecimals(3);
    m_Layout.addWidget(&GlossinessLabel, 5, 0);
    m_Layout.addWidget(&GlossinessSlider, 5, 1);
    m_Layout.addWidget(&GlossinessSpinner, 5, 2);

    m_Layout.addWidget(new QLabel("Emission", this), 6, 0);
    m_Layout.addWidget(&Emission, 6, 1, 1, 2);

    PairSliderSpinner(IntensitySlider, IntensitySpinner, this, &QNodePropertiesWidget::OnIntensityChanged);
    PairSliderSpinner(OpacitySlider, OpacitySpinner, this, &QNodePropertiesWidget::OnOpacityChanged);
    PairSliderSpinner(GlossinessSlider, GlossinessSpinner, this, &QNodePropertiesWidget::OnGlossinessChanged);
    connect(&Diffuse, &QColorSelector::currentColorChanged, this, &QNodePropertiesWidget::OnDiffuseChanged);
    connect(&Specular, &QColorSelector::currentColorChanged, this, &QNodePropertiesWidget::OnSpecularChanged);
    connect(&Emission, &QColorSelector::currentColorChanged, this, &QNodePropertiesWidget::OnEmissionChanged);
    connect(&gTransferFunction, &QTransferFunction::SelectionChanged, this, &QNodePropertiesWidget::OnNodeSelectionChanged);
    // Starts with every row disabled until SelectionChanged delivers a node.
    OnNodeSelectionChanged(nullptr);
}

// Moves the panel to another node: drops the links to the old one, connects the new one and
// refills every row. A null node is valid and leaves the rows disabled.
void QNodePropertiesWidget::OnNodeSelectionChanged(QNode* pNode)
{
    // Without this, later changes to the earlier node would still overwrite the rows, and
    // selecting a node twice would connect it twice.
    for (const QMetaObject::Connection& link : m_NodeLinks)
        disconnect(link);
    m_NodeLinks.clear();
    if (pNode) {
        m_NodeLinks << connect(pNode, &QNode::IntensityChanged, this, &QNodePropertiesWidget::OnNodeIntensityChanged)
                    << connect(pNode, &QNode::OpacityChanged, this, &QNodePropertiesWidget::OnNodeOpacityChanged)
                    << connect(pNode, &QNode::DiffuseChanged, this, &QNodePropertiesWidget::OnNodeDiffuseChanged)
                    << connect(pNode, &QNode::SpecularChanged, this, &QNodePropertiesWidget::OnNodeSpecularChanged)
                    << connect(pNode, &QNode::EmissionChanged, this, &QNodePropertiesWidget::OnNodeEmissionChanged)
                    << connect(pNode, &QNode::RoughnessChanged, this, &QNodePropertiesWidget::OnNodeGlossinessChanged);
    }
    // Connecting does not replay current values, so each row is filled once by hand; these slots
    // also handle the null case.
    OnNodeIntensityChanged(pNode);
    OnNodeOpacityChanged(pNode);
    OnNodeDiffuseChanged(pNode);
    OnNodeSpecularChanged(pNode);
    OnNodeEmissionChanged(pNode);
    OnNodeGlossinessChanged(pNode);
}

// Converts from the volume's units, shown on the slider, to the node's normalised position. With a
// minimum of -1000 and an extent of 4000, position 0 becomes (0 + 1000) / 4000 = 0.25.
// OnNodeIntensityChanged does the reverse.
void QNodePropertiesWidget::OnIntensityChanged(double Position)
{
    QNode* node = gTransferFunction.GetSelectedNode();
    if (!node)
        return;
    float minimum, extent;
    IntensityRange(minimum, extent);
    // A volume with one single intensity has no extent to divide by, so the node stays where it
    // is.
    if (extent == 0.0f)
        return;
    node->SetIntensity(float((Position - minimum) / extent));
}

void QNodePropertiesWidget::OnOpacityChanged(double Opacity)
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        node->SetOpacity(float(Opacity));
}

void QNodePropertiesWidget::OnGlossinessChanged(double Roughness)
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        node->SetGlossiness(float(Roughness));
}

void QNodePropertiesWidget::OnDiffuseChanged(const QColor& Color)
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        node->SetDiffuse(Color);
}

void QNodePropertiesWidget::OnSpecularChanged(const QColor& Color)
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        node->SetSpecular(Color);
}

void QNodePropertiesWidget::OnEmissionChanged(const QColor& Color)
{
    if (QNode* node = gTransferFunction.GetSelectedNode())
        node->SetEmission(Color);
}

// Shows the node's intensity in the volume's units and limits the row to the range the node
// reports. With a minimum of -1000 and an extent of 4000, a lower limit of 0.2 becomes 0.2 * 4000
// - 1000 = -200.
void QNodePropertiesWidget::OnNodeIntensityChanged(QNode* pNode)
{
    if (!pNode) {
        EnableRow(false, {&IntensityLabel, &IntensitySlider, &IntensitySpinner});
        return;
    }
    float minimum, extent;
    IntensityRange(minimum, extent);
    const double low = pNode->GetMinX() * extent + minimum;
    const double high = pNode->GetMaxX() * extent + minimum;
    {
        // Setting a range can clamp the old value and emit a change, which would write the
        // previous node's clamped position into this one. The blockers end with this scope, before
        // the new value is shown.
        QSignalBlocker s(&IntensitySlider), p(&IntensitySpinner);
        IntensitySlider.setRange(low, high);
        IntensitySpinner.setRange(low, high);
    }
    ShowOnRow(IntensitySlider, IntensitySpinner, pNode->GetIntensity() * extent + minimum);
    EnableRow(InnerNode(pNode), {&IntensityLabel, &IntensitySlider, &IntensitySpinner});
}

// The limits come from the node and replace the 0 to 1 range set in the constructor. Unlike
// intensity, opacity can be edited on the end nodes too.
void QNodePropertiesWidget::OnNodeOpacityChanged(QNode* pNode)
{
    if (!pNode) {
        EnableRow(false, {&OpacityLabel, &OpacitySlider, &OpacitySpinner});
        return;
    }
    {
        QSignalBlocker s(&OpacitySlider), p(&OpacitySpinner);
        OpacitySlider.setRange(pNode->GetMinY(), pNode->GetMaxY());
        OpacitySpinner.setRange(pNode->GetMinY(), pNode->GetMaxY());
    }
    ShowOnRow(OpacitySlider, OpacitySpinner, pNode->GetOpacity());
    EnableRow(true, {&OpacityLabel, &OpacitySlider, &OpacitySpinner});
}

// A null node keeps the last colour on show and merely disables the selector; the specular and
// emission slots follow the same rule.
void QNodePropertiesWidget::OnNodeDiffuseChanged(QNode* pNode)
{
    if (pNode)
        Diffuse.SetColor(pNode->GetDiffuse(), true);
    Diffuse.setEnabled(pNode != nullptr);
}

void QNodePropertiesWidget::OnNodeSpecularChanged(QNode* pNode)
{
    if (pNode)
        Specular.SetColor(pNode->GetSpecular(), true);
    Specular.setEnabled(pNode != nullptr);
}

void QNodePropertiesWidget::OnNodeEmissionChanged(QNode* pNode)
{
    if (pNode)
        Emission.SetColor(pNode->GetEmission(), true);
    Emission.setEnabled(pNode != nullptr);
}

// Connected to the node's RoughnessChanged signal, although the value shown is its glossiness.
void QNodePropertiesWidget::OnNodeGlossinessChanged(QNode* pNode)
{
    if (pNode)
        ShowOnRow(GlossinessSlider, GlossinessSpinner, pNode->GetGlossiness());
    EnableRow(pNode != nullptr, {&GlossinessLabel, &GlossinessSlider, &GlossinessSpinner});
}

// ---------------------------------------------------------------- the panel

QAppearanceWidget::QAppearanceWidget(QWidget* pParent) : QWidget(pParent)
{
    // Created without a parent; adding it to the installed layout below makes this panel its
    // parent, and so its owner.
    m_Presets = new QPresetsWidget<QTransferFunction>(nullptr, "Appearance", textoIdioma("Filtros -", "Filters -"));
    FillPresetChooser(*m_Presets, QTransferFunction::Default());

    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    m_Layout.addWidget(m_Presets, 0, 0);
    m_Layout.addWidget(&m_Settings, 1, 0);
    m_Layout.addWidget(&m_TransferFunction, 2, 0);

    const bool advanced = CParametros::getInstancia()->isFiltrosCompletos();
    // Runs before the density rows are added to the same group, and those are not among the
    // widgets it hides, so they stay visible in both modes.
    if (!advanced) {
        m_Settings.hideControls();
        m_TransferFunction.hideControls();
    }

    auto* fine = new QDoubleSlider(&m_Settings);
    // The object names are the lookup keys of FineAdjustSlider and FineTuningBox; changing one
    // here alone would make that lookup return null.
    fine->setObjectName("novoSlider");
    fine->setRange(-600.0, 600.0);
    m_Settings.Layout.addWidget(new QLabel(textoIdioma("Densidade", "Density"), &m_Settings), 7, 0);
    m_Settings.Layout.addWidget(fine, 7, 1);
    m_Settings.Layout.addWidget(new QLabel("-", &m_Settings), 7, 2);
    auto* fineTuning = new QCheckBox(&m_Settings);
    fineTuning->setObjectName("chkAjusteFino");
    m_Settings.Layout.addWidget(new QLabel(textoIdioma("Ajuste Fino", "Fine tuning"), &m_Settings), 8, 0);
    m_Settings.Layout.addWidget(fineTuning, 8, 1);
    connect(fine, QOverload<double>::of(&QDoubleSlider::valueChanged), this, &QAppearanceWidget::OnNovoSliderChanged);
    connect(fineTuning, &QCheckBox::clicked, this, &QAppearanceWidget::chkAjusteFinoClick);

    if (advanced) {
        m_Layout.addWidget(&m_NodeSelection, 4, 0);
        m_Layout.addWidget(&m_NodeProperties, 5, 0);
    } else {
        // In the simple mode both node groups stay out of the layout and hidden.
        m_NodeSelection.hide();
        m_NodeProperties.hide();
    }

    connect(m_Presets, &QPresetsWidgetBase::LoadPreset, this, &QAppearanceWidget::OnLoadPreset);
    // A preset name from gStatus goes to the chooser, not straight to OnLoadPreset.
    connect(&gStatus, &CStatus::LoadPreset, m_Presets, QOverload<const QString&>::of(&QPresetsWidgetBase::OnLoadPreset));
    connect(m_Presets, &QPresetsWidgetBase::SavePreset, this, &QAppearanceWidget::OnSavePreset);
    m_LastFineAdjust = 0.0;
}

// Finds the slider by object name among the children of the settings group and returns null when
// there is none, which OnLoadPreset tests for.
QDoubleSlider* QAppearanceWidget::FineAdjustSlider() const
{
    return m_Settings.findChild<QDoubleSlider*>("novoSlider");
}

QCheckBox* QAppearanceWidget::FineTuningBox() const
{
    return m_Settings.findChild<QCheckBox*>("chkAjusteFino");
}

void QAppearanceWidget::OnLoadPreset(const QString& Name)
{
    // "Default" means the downloaded default preset when the list holds it, else the
    // built-in one (offline, or the download declined): nothing is missing then.
    QString name = Name;
    if (Name == "Default")
        for (QTransferFunction* preset : m_Presets->Presets())
            if (preset->GetName() == "Dente e osso 02")
                name = preset->GetName();
    m_Presets->ApplyPreset(gTransferFunction, name);
    // Slider and remembered position return to zero together, since the loaded nodes are
    // unshifted. If 300 were still remembered, a first move to 10 would shift the nodes by (10 -
    // 300) / 1000 = -0.29 instead of 0.01.
    if (QDoubleSlider* fine = FineAdjustSlider())
        fine->setValue(0.0, true);
    m_LastFineAdjust = 0.0;
}

// Names a copy of the current transfer function, so the one being edited keeps its own name.
void QAppearanceWidget::OnSavePreset(const QString& Name)
{
    QTransferFunction preset(gTransferFunction);
    preset.SetName(Name);
    m_Presets->AddPreset(preset, true);
}

// Shifts the nodes by the distance moved since the last call, not by the absolute position. Going
// from 100 to 250 gives 150 / 1000 = 0.15, or about 0.017 with fine tuning on. The divisor scales
// just the current move, so earlier shifts keep their size when the box is toggled.
void QAppearanceWidget::OnNovoSliderChanged(double Position)
{
    QCheckBox* fineTuning = FineTuningBox();
    const double divisor = fineTuning && fineTuning->isChecked() ? 9000.0 : 1000.0;
    gTransferFunction.ShiftNodes((Position - m_LastFineAdjust) / divisor);
    // Must follow the shift, which needs the old position; skipping it would apply the same
    // distance again on the next move.
    m_LastFineAdjust = Position;
}
