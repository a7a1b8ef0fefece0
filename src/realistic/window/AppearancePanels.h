// The appearance dock's panel: the transfer-function preset chooser, the density and
// shading settings, the fine-adjust slider that shifts the inner nodes, and (advanced mode)
// the graphical editor with its colour ramps and the node selection and properties panels.
// Everything edits the global preset gTransferFunction, except the two ray step sizes,
// which go straight into gScene.
#pragma once

#include "InputControls.h"
#include "QPresetsWidget.h"
#include "QTFView.h"

#include "QTransferFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGradientStops>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>

class QAppearanceSettingsWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QAppearanceSettingsWidget(QWidget* pParent = nullptr);

    QGridLayout Layout;
    QDoubleSlider DensityScaleSlider;
    QDoubleSpinner DensityScaleSpinner;
    QComboBox ShadingType;
    QLabel GradientFactorLabel;
    QDoubleSlider GradientFactorSlider;
    QDoubleSpinner GradientFactorSpinner;
    QDoubleSlider StepSizePrimaryRaySlider;
    QDoubleSpinner StepSizePrimaryRaySpinner;
    QDoubleSlider StepSizeSecondaryRaySlider;
    QDoubleSpinner StepSizeSecondaryRaySpinner;
    QLabel ShadingTypeLabel;
    QLabel StepSizePrimaryRayLabel;
    QLabel StepSizeSecondaryRayLabel;

public slots:
    void OnRenderBegin();
    void OnSetDensityScale(double DensityScale);
    void OnTransferFunctionChanged();
    void OnSetShadingType(int Index);
    void OnSetGradientFactor(double GradientFactor);
    void OnSetStepSizePrimaryRay(double StepSizePrimaryRay);
    void OnSetStepSizeSecondaryRay(double StepSizeSecondaryRay);
    void hideControls();
};

// A strip showing how one colour of the nodes runs along the intensity axis, over a
// checkerboard so that transparency shows.
class QGradientRamp : public QWidget
{
    Q_OBJECT
public:
    QGradientRamp(const QString& Name, QWidget* pParent = nullptr);
    void SetStops(const QGradientStops& Stops);
    const QGradientStops& Stops() const { return m_Stops; }
    // Column widths of the checkerboard for a ramp of the given size (the last one takes
    // what is left).
    static QList<int> CheckerColumns(int Width, int Height);
    // The stops as painted: greyed when disabled, alpha times 0.8 in both states.
    QGradientStops PaintedStops() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QString m_Name;
    QGradientStops m_Stops;
    QLinearGradient m_Gradient;
};

class QTransferFunctionWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QTransferFunctionWidget(QWidget* pParent = nullptr);
    QTFView& View() { return m_TFView; }
    QGradientRamp& Diffuse() { return m_Diffuse; }
    QGradientRamp& Specular() { return m_Specular; }
    QGradientRamp& Emission() { return m_Emission; }

public slots:
    void OnRenderBegin();
    void OnRenderEnd();
    void OnUpdateGradients();
    void hideControls();

private:
    QGridLayout m_Layout;
    QGridLayout m_TopLayout;
    QGridLayout m_RampsLayout;
    QTFView m_TFView;
    QGradientRamp m_Diffuse, m_Specular, m_Emission;
};

class QNodeSelectionWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QNodeSelectionWidget(QWidget* pParent = nullptr);
    QComboBox NodeSelection;
    QPushButton FirstNode, PreviousNode, NextNode, LastNode, DeleteNode;

public slots:
    void OnNodeSelectionChanged(QNode* pNode);
    void OnNodeSelectionChanged(int Index);
    void OnFirstNode();
    void OnPreviousNode();
    void OnNextNode();
    void OnLastNode();
    void OnDeleteNode();

private:
    QGridLayout m_Layout;
};

class QNodePropertiesWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QNodePropertiesWidget(QWidget* pParent = nullptr);
    QLabel IntensityLabel;
    QDoubleSlider IntensitySlider;
    QDoubleSpinner IntensitySpinner;
    QLabel OpacityLabel;
    QDoubleSlider OpacitySlider;
    QDoubleSpinner OpacitySpinner;
    QColorSelector Diffuse, Specular;
    QLabel GlossinessLabel;
    QDoubleSlider GlossinessSlider;
    QDoubleSpinner GlossinessSpinner;
    QColorSelector Emission;

public slots:
    void OnNodeSelectionChanged(QNode* pNode);
    void OnIntensityChanged(double Position);
    void OnOpacityChanged(double Opacity);
    void OnGlossinessChanged(double Roughness);
    void OnDiffuseChanged(const QColor& Color);
    void OnSpecularChanged(const QColor& Color);
    void OnEmissionChanged(const QColor& Color);
    void OnNodeIntensityChanged(QNode* pNode);
    void OnNodeOpacityChanged(QNode* pNode);
    void OnNodeDiffuseChanged(QNode* pNode);
    void OnNodeSpecularChanged(QNode* pNode);
    void OnNodeEmissionChanged(QNode* pNode);
    void OnNodeGlossinessChanged(QNode* pNode);

private:
    QGridLayout m_Layout;
    QList<QMetaObject::Connection> m_NodeLinks;
};

class QAppearanceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QAppearanceWidget(QWidget* pParent = nullptr);
    QPresetsWidget<QTransferFunction>& Presets() { return *m_Presets; }
    QAppearanceSettingsWidget& Settings() { return m_Settings; }
    QTransferFunctionWidget& TransferFunction() { return m_TransferFunction; }
    QNodeSelectionWidget& NodeSelection() { return m_NodeSelection; }
    QNodePropertiesWidget& NodeProperties() { return m_NodeProperties; }
    QDoubleSlider* FineAdjustSlider() const;
    QCheckBox* FineTuningBox() const;

public slots:
    void OnLoadPreset(const QString& Name);
    void OnSavePreset(const QString& Name);
    void OnNovoSliderChanged(double Position);
    void chkAjusteFinoClick() {}

private:
    QGridLayout m_Layout;
    QPresetsWidget<QTransferFunction>* m_Presets;
    QAppearanceSettingsWidget m_Settings;
    QTransferFunctionWidget m_TransferFunction;
    QNodeSelectionWidget m_NodeSelection;
    QNodePropertiesWidget m_NodeProperties;
    double m_LastFineAdjust = 0.0;
};
