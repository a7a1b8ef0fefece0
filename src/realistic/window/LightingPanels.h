// The lighting dock's editors of the selected light (position on a sphere around the
// volume, size, colour, intensity) and of the background light. Both edit gLighting; the
// light group follows exactly one light, the selected one.
#pragma once

#include "InputControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

// A forward declaration is enough, as this header uses only pointers to QLight.
class QLight;

// A new numeric property needs a slot that writes it, a slot that shows it, an entry in the
// constructor's table, and both a link and a first call in OnLightSelectionChanged.
class QLightWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QLightWidget(QWidget* pParent = nullptr);
    QSize sizeHint() const override { return QSize(10, 10); }
    // The slider remains a member of this widget: callers must not delete it or use it after the
    // widget is gone.
    QDoubleSlider* getIntensityControl() { return &IntensitySlider; }

    QLabel ThetaLabel, PhiLabel, DistanceLabel, WidthLabel, HeightLabel;
    QDoubleSlider ThetaSlider, PhiSlider, DistanceSlider, WidthSlider, HeightSlider;
    QDoubleSpinner ThetaSpinner, PhiSpinner, DistanceSpinner, WidthSpinner, HeightSpinner;
    QCheckBox LockSize;
    QLabel ColorLabel;
    QColorPushButton ColorButton;
    QLabel IntensityLabel;
    QDoubleSlider IntensitySlider;
    QDoubleSpinner IntensitySpinner;

public slots:
    void OnLightSelectionChanged(QLight* pLight);
    void OnThetaChanged(double Theta);
    void OnPhiChanged(double Phi);
    void OnDistanceChanged(double Distance);
    void OnWidthChanged(double Width);
    void OnHeightChanged(double Height);
    void OnLockSizeChanged(int LockSize);
    void OnCurrentColorChanged(const QColor& Color);
    void OnIntensityChanged(double Intensity);
    void OnLightThetaChanged(QLight* pLight);
    void OnLightPhiChanged(QLight* pLight);
    void OnLightDistanceChanged(QLight* pLight);
    void OnLightWidthChanged(QLight* pLight);
    void OnLightLockSizeChanged(QLight* pLight);
    void OnLightHeightChanged(QLight* pLight);
    void OnLightColorChanged(QLight* pLight);
    void OnLightIntensityChanged(QLight* pLight);

private:
    QGridLayout m_Layout;
    // Handles of the links to the light now followed; emptied before each refill.
    QList<QMetaObject::Connection> m_LightLinks;
    // Links that make the height controls follow the width controls. They are made when a locked
    // light is shown and last until the lock state is next refreshed.
    QList<QMetaObject::Connection> m_LockLinks;
};

// Needs no list of links, because it follows the one background object that gLighting holds.
class QBackgroundWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QBackgroundWidget(QWidget* pParent = nullptr);
    QSize sizeHint() const override { return QSize(10, 10); }
    QColorSelector Top, Middle, Bottom;
    QDoubleSlider IntensitySlider;
    QDoubleSpinner IntensitySpinner;

public slots:
    void OnBackgroundIlluminationChanged(bool Checked);
    void OnGradientColorTopChanged(const QColor& Color);
    void OnGradientColorMiddleChanged(const QColor& Color);
    void OnGradientColorBottomChanged(const QColor& Color);
    void OnIntensityChanged(double Intensity);
    // Takes no argument and reads everything from gLighting, so it can also be called after a
    // change that the background did not signal.
    void OnBackgroundChanged();

private:
    QGridLayout m_Layout;
};
