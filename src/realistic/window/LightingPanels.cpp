/*
 * Fills two group boxes with controls and keeps them in step with gLighting in both directions. A
 * value changed by the user goes through a slot that writes it to the currently selected light or
 * to the background. A change signalled by the light or background comes back through a second set
 * of slots, which show it in the controls. The light panel must drop its links to the old light
 * before it follows a new one, whereas the background panel is linked once, in its constructor.
 */
#include "LightingPanels.h"

#include "QLight.h"
#include "QLighting.h"

#include <QSignalBlocker>

namespace
{
// Greys or opens one row in a single call. The flag is each widget's own: while the whole group is
// disabled, Qt keeps the row disabled even if this asks for true.
void EnableRow(bool Enabled, std::initializer_list<QWidget*> Row)
{
    for (QWidget* w : Row)
        w->setEnabled(Enabled);
}
}

// Builds the rows, connects them and ends with no light shown, so the panel stays disabled until
// LightSelectionChanged delivers one.
QLightWidget::QLightWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Light Settings");
    setToolTip("Light Settings");
    setStatusTip("Light Settings");
    // The layout and controls are members, so they are destroyed before the QGroupBox base deletes
    // its remaining children; each leaves its parent as it goes, and nothing is deleted twice.
    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);

    // One entry per numeric property. The grid rows leave gaps: 6 and 7 are taken by the Lock Size
    // box and the colour button added below the loop.
    const struct
    {
        QLabel* label;
        QDoubleSlider* slider;
        QDoubleSpinner* spinner;
        int row;
        const char* text;
        // Slider and spinner get the same limits, so a value set in one fits the other. Width and
        // height start at 0.01, which keeps a size from reaching zero.
        double low, high;
        const char* suffix;
        void (QLightWidget::*setter)(double);
    } rows[] = {{&ThetaLabel, &ThetaSlider, &ThetaSpinner, 0, "Longitude", -360, 360, " deg.", &QLightWidget::OnThetaChanged},
                {&PhiLabel, &PhiSlider, &PhiSpinner, 1, "Latitude", -90, 90, " deg.", &QLightWidget::OnPhiChanged},
                {&DistanceLabel, &DistanceSlider, &DistanceSpinner, 2, "Distance", 0, 10, " m", &QLightWidget::OnDistanceChanged},
                {&WidthLabel, &WidthSlider, &WidthSpinner, 3, "Width", 0.01, 10, " m", &QLightWidget::OnWidthChanged},
                {&HeightLabel, &HeightSlider, &HeightSpinner, 5, "Height", 0.01, 10, " m", &QLightWidget::OnHeightChanged},
                {&IntensityLabel, &IntensitySlider, &IntensitySpinner, 8, "Intensity", 0, 100, "", &QLightWidget::OnIntensityChanged}};
    for (const auto& r : rows) {
        r.label->setText(r.text);
        r.slider->setRange(r.low, r.high);
        r.spinner->setRange(r.low, r.high);
        r.spinner->setSuffix(r.suffix);
        r.slider->setTickPosition(QSlider::NoTicks);
        m_Layout.addWidget(r.label, r.row, 0);
        m_Layout.addWidget(r.slider, r.row, 1);
        m_Layout.addWidget(r.spinner, r.row, 2);
        // Pairing comes after the ranges, because setting a range can move a control's value and
        // that move must not reach the setter.
        PairSliderSpinner(*r.slider, *r.spinner, this, r.setter);
    }
    IntensitySlider.setSingleStep(1);
    ThetaSlider.setFocusPolicy(Qt::StrongFocus);
    IntensitySlider.setFocusPolicy(Qt::StrongFocus);

    LockSize.setText("Lock Size");
    m_Layout.addWidget(&LockSize, 6, 1);
    ColorLabel.setText("Color");
    ColorButton.setText("...");
    ColorButton.setFixedWidth(120);
    ColorButton.setToolTip("Pick a color");
    ColorButton.setStatusTip("Pick a color");
    m_Layout.addWidget(&ColorLabel, 7, 0);
    m_Layout.addWidget(&ColorButton, 7, 1);

    connect(&LockSize, &QCheckBox::stateChanged, this, &QLightWidget::OnLockSizeChanged);
    connect(&ColorButton, &QColorPushButton::currentColorChanged, this, &QLightWidget::OnCurrentColorChanged);
    connect(&gLighting, &QLighting::LightSelectionChanged, this, &QLightWidget::OnLightSelectionChanged);
    OnLightSelectionChanged(nullptr);
}

// Moves the panel to another light, or to none when pLight is null. In that case the old values
// stay visible but greyed.
void QLightWidget::OnLightSelectionChanged(QLight* pLight)
{
    // Without this, the former light would go on writing its changes into the controls. A handle
    // whose light has already been destroyed does no harm: Qt's disconnect then just returns
    // false.
    for (const QMetaObject::Connection& link : m_LightLinks)
        disconnect(link);
    m_LightLinks.clear();
    if (!pLight) {
        setEnabled(false);
        return;
    }
    m_LightLinks << connect(pLight, &QLight::ThetaChanged, this, &QLightWidget::OnLightThetaChanged)
                 << connect(pLight, &QLight::PhiChanged, this, &QLightWidget::OnLightPhiChanged)
                 << connect(pLight, &QLight::DistanceChanged, this, &QLightWidget::OnLightDistanceChanged)
                 << connect(pLight, &QLight::WidthChanged, this, &QLightWidget::OnLightWidthChanged)
                 << connect(pLight, &QLight::LockSizeChanged, this, &QLightWidget::OnLightLockSizeChanged)
                 << connect(pLight, &QLight::HeightChanged, this, &QLightWidget::OnLightHeightChanged)
                 << connect(pLight, &QLight::ColorChanged, this, &QLightWidget::OnLightColorChanged)
                 << connect(pLight, &QLight::IntensityChanged, this, &QLightWidget::OnLightIntensityChanged);
    setEnabled(true);
    // The links report only later changes, so the present values are fetched by hand. Width must
    // come before the lock, because a locked light copies WidthSlider's value into HeightSlider.
    OnLightThetaChanged(pLight);
    OnLightPhiChanged(pLight);
    OnLightDistanceChanged(pLight);
    OnLightWidthChanged(pLight);
    OnLightLockSizeChanged(pLight);
    OnLightHeightChanged(pLight);
    OnLightColorChanged(pLight);
    OnLightIntensityChanged(pLight);
}

// Looks the selected light up at each call instead of keeping a pointer; with no selection the
// value is dropped. The other value setters work the same way.
void QLightWidget::OnThetaChanged(double Theta)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetTheta(float(Theta));
}

void QLightWidget::OnPhiChanged(double Phi)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetPhi(float(Phi));
}

void QLightWidget::OnDistanceChanged(double Distance)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetDistance(float(Distance));
}

void QLightWidget::OnWidthChanged(double Width)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetWidth(float(Width));
}

void QLightWidget::OnHeightChanged(double Height)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetHeight(float(Height));
}

// Locked is Qt's check state, 0 for unchecked and 2 for checked, hence the comparison with 0.
void QLightWidget::OnLockSizeChanged(int Locked)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetLockSize(Locked != 0);
}

void QLightWidget::OnCurrentColorChanged(const QColor& Color)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetColor(Color);
    // Stands outside the test, so the button shows the picked colour even when no light takes it.
    ColorButton.SetColor(Color, true);
}

void QLightWidget::OnIntensityChanged(double Intensity)
{
    if (QLight* light = gLighting.GetSelectedLight())
        light->SetIntensity(float(Intensity));
}

// Shows the light's value and opens the row. A null light leaves the last value in place and greys
// the row; the slots for the other properties follow this pattern.
void QLightWidget::OnLightThetaChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(ThetaSlider, ThetaSpinner, pLight->GetTheta());
    EnableRow(pLight != nullptr, {&ThetaLabel, &ThetaSlider, &ThetaSpinner});
}

void QLightWidget::OnLightPhiChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(PhiSlider, PhiSpinner, pLight->GetPhi());
    EnableRow(pLight != nullptr, {&PhiLabel, &PhiSlider, &PhiSpinner});
}

void QLightWidget::OnLightDistanceChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(DistanceSlider, DistanceSpinner, pLight->GetDistance());
    EnableRow(pLight != nullptr, {&DistanceLabel, &DistanceSlider, &DistanceSpinner});
}

void QLightWidget::OnLightWidthChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(WidthSlider, WidthSpinner, pLight->GetWidth());
    EnableRow(pLight != nullptr, {&WidthLabel, &WidthSlider, &WidthSpinner});
}

void QLightWidget::OnLightHeightChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(HeightSlider, HeightSpinner, pLight->GetHeight());
    // This also runs on each height change, so it has to test the lock again; otherwise a new
    // height would reopen the row of a locked light.
    EnableRow(pLight && !pLight->GetLockSize(), {&HeightLabel, &HeightSlider, &HeightSpinner});
}

void QLightWidget::OnLightLockSizeChanged(QLight* pLight)
{
    if (!pLight)
        return;
    {
        // Keeps setChecked from calling OnLockSizeChanged, which would write the value just read
        // back to the light.
        QSignalBlocker blocker(&LockSize);
        LockSize.setChecked(pLight->GetLockSize());
    }
    // Removed on each call before any are made, so repeated calls for a locked light do not stack
    // up duplicate links.
    for (const QMetaObject::Connection& link : m_LockLinks)
        disconnect(link);
    m_LockLinks.clear();
    if (pLight->GetLockSize()) {
        // Width and height move together; the light's height becomes its width now.
        m_LockLinks << connect(&WidthSlider, QOverload<double>::of(&QDoubleSlider::valueChanged), &HeightSlider,
                               [this](double v) { HeightSlider.setValue(v); })
                    << connect(&WidthSpinner, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &HeightSpinner,
                               [this](double v) { HeightSpinner.setValue(v); });
        // The links act only on later width changes, so the present width is copied once here:
        // with width 3 and height 1, the height slider goes to 3 immediately.
        HeightSlider.setValue(WidthSlider.value());
        EnableRow(false, {&HeightLabel, &HeightSlider, &HeightSpinner});
    } else {
        EnableRow(true, {&HeightLabel, &HeightSlider, &HeightSpinner});
    }
}

void QLightWidget::OnLightColorChanged(QLight* pLight)
{
    if (pLight)
        ColorButton.SetColor(pLight->GetColor(), true);
    EnableRow(pLight != nullptr, {&ColorLabel, &ColorButton});
}

void QLightWidget::OnLightIntensityChanged(QLight* pLight)
{
    if (pLight)
        ShowOnRow(IntensitySlider, IntensitySpinner, pLight->GetIntensity());
    EnableRow(pLight != nullptr, {&IntensityLabel, &IntensitySlider, &IntensitySpinner});
}

QBackgroundWidget::QBackgroundWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Background Illumination");
    setToolTip("Background Illumination");
    setStatusTip("Background Illumination");
    // The check box in the group's title is the background's on/off switch; Qt itself disables the
    // children when it is unchecked.
    setCheckable(true);
    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    auto* top = new QLabel("Top", this);
    top->setFixedWidth(50);
    m_Layout.addWidget(top, 0, 0);
    m_Layout.addWidget(&Top, 0, 1, 1, 3);
    m_Layout.addWidget(new QLabel("Middle", this), 1, 0);
    m_Layout.addWidget(&Middle, 1, 1, 1, 3);
    m_Layout.addWidget(new QLabel("Bottom", this), 2, 0);
    m_Layout.addWidget(&Bottom, 2, 1, 1, 3);
    m_Layout.addWidget(new QLabel("Intensity", this), 3, 0);
    IntensitySlider.setRange(0.0, 10.0);
    IntensitySpinner.setRange(0.0, 10.0);
    m_Layout.addWidget(&IntensitySlider, 3, 1, 1, 2);
    m_Layout.addWidget(&IntensitySpinner, 3, 3);

    PairSliderSpinner(IntensitySlider, IntensitySpinner, this, &QBackgroundWidget::OnIntensityChanged);
    connect(&Top, &QColorSelector::currentColorChanged, this, &QBackgroundWidget::OnGradientColorTopChanged);
    connect(&Middle, &QColorSelector::currentColorChanged, this, &QBackgroundWidget::OnGradientColorMiddleChanged);
    connect(&Bottom, &QColorSelector::currentColorChanged, this, &QBackgroundWidget::OnGradientColorBottomChanged);
    connect(this, &QGroupBox::toggled, this, &QBackgroundWidget::OnBackgroundIlluminationChanged);
    connect(&gLighting.GetBackground(), &QBackground::Changed, this, &QBackgroundWidget::OnBackgroundChanged);
    // Loads the current state, since the signals connected above report only later changes.
    OnBackgroundChanged();
}

void QBackgroundWidget::OnBackgroundIlluminationChanged(bool Checked)
{
    gLighting.GetBackground().SetEnable(Checked);
}

void QBackgroundWidget::OnGradientColorTopChanged(const QColor& Color)
{
    gLighting.GetBackground().SetTopColor(Color);
}

void QBackgroundWidget::OnGradientColorMiddleChanged(const QColor& Color)
{
    gLighting.GetBackground().SetMiddleColor(Color);
}

void QBackgroundWidget::OnGradientColorBottomChanged(const QColor& Color)
{
    gLighting.GetBackground().SetBottomColor(Color);
}

void QBackgroundWidget::OnIntensityChanged(double Intensity)
{
    gLighting.GetBackground().SetIntensity(float(Intensity));
}

// Reloads the whole panel from the background, whichever value changed.
void QBackgroundWidget::OnBackgroundChanged()
{
    const QBackground& background = gLighting.GetBackground();
    {
        // Blocks toggled, which would send the state back through OnBackgroundIlluminationChanged.
        // QGroupBox still updates its children's enabled state.
        QSignalBlocker blocker(this);
        setChecked(background.GetEnable());
    }
    // Worked out after setChecked, which changes the children's enabled state itself. With the
    // background on and a texture in use, the group is open but the three colour selectors are
    // grey.
    const bool colours = background.GetEnable() && !background.GetUseTexture();
    for (QColorSelector* s : {&Top, &Middle, &Bottom})
        s->setEnabled(colours);
    // Colours and intensity are refreshed even while the background is off, so the controls are
    // current when it is switched on.
    Top.SetColor(background.GetTopColor(), true);
    Middle.SetColor(background.GetMiddleColor(), true);
    Bottom.SetColor(background.GetBottomColor(), true);
    ShowOnRow(IntensitySlider, IntensitySpinner, background.GetIntensity());
}
