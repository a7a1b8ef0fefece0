// The editor docks of the path-tracer window: appearance (transfer-function presets),
// lighting (lighting presets) and camera (camera presets and the film size). Each holds a
// preset chooser wired to its global preset object: choosing a preset applies it, saving
// stores a copy of the global object under the name given, and the render thread's
// LoadPreset (the volume's base name) selects the preset of that name when there is one.
#pragma once

#include "AppearancePanels.h"
#include "CameraPanels.h"
#include "LightingPanels.h"
#include "QPresetsWidget.h"
#include "QTFView.h"

#include "QCamera.h"
#include "QLighting.h"
#include "QTransferFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDockWidget>
#include <QListWidget>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QVBoxLayout>

class QAppearanceDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit QAppearanceDockWidget(QWidget* pParent = nullptr);
    QAppearanceWidget& Appearance() { return m_Appearance; }
    QPresetsWidget<QTransferFunction>& Presets() { return m_Appearance.Presets(); }
    QTFView& TransferFunctionView() { return m_Appearance.TransferFunction().View(); }

private:
    QAppearanceWidget m_Appearance;
};

// The list of gLighting's lights with buttons to add, remove and rename one; the current
// row is the selected light.
class QLightsWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QLightsWidget(QWidget* pParent = nullptr);
    QListWidget List;
    QPushButton AddButton, RemoveButton, RenameButton;
    QSize sizeHint() const override { return QSize(200, 200); }

public slots:
    void UpdateLightList();
    void OnLightSelectionChanged();
    void OnLightSelectionChanged(QLight* pLight);
    void OnAddLight();
    void OnRemoveLight();
    void OnRenameLight();

private:
    QGridLayout m_Layout;
};

class QLightingDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit QLightingDockWidget(QWidget* pParent = nullptr);
    QPresetsWidget<QLighting>& Presets() { return *m_Presets; }
    QLightsWidget& Lights() { return m_Lights; }
    QLightWidget& Light() { return m_Light; }
    QBackgroundWidget& Background() { return m_Background; }

private:
    QWidget m_Widget;
    QVBoxLayout m_Layout;
    QPresetsWidget<QLighting>* m_Presets;
    QLightsWidget m_Lights;
    QLightWidget m_Light;
    QBackgroundWidget m_Background;
};

// One film-size button: its size is set by the resolution type; a press asks the film
// group to take it.
struct QFilmResolutionPreset
{
    int Width = 0;
    int Height = 0;
};

class QFilmWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QFilmWidget(QWidget* pParent = nullptr);
    static QStringList PresetTypes();
    QComboBox TypeCombo;
    QPushButton Buttons[4];
    QFilmResolutionPreset ButtonPresets[4];
    // The film width and height boxes accept 32 to 2048 pixels only.
    QSpinBox WidthSpinner;
    QSpinBox HeightSpinner;
    QDoubleSlider ExposureSlider;
    QDoubleSpinner ExposureSpinner;
    QCheckBox NoiseReduction;
    QLabel TypeLabel, WidthLabel, HeightLabel;

public slots:
    void SetPresetType(const QString& PresetType);
    void SetPreset(const QFilmResolutionPreset& Preset);
    void SetWidth(int Width);
    void SetHeight(int Height);
    void SetExposure(double Exposure);
    void OnFilmChanged(const QFilm& Film);
    void OnRenderBegin();
    void OnRenderEnd() {}
    void OnNoiseReduction(const int& ReduceNoise);
    void hideControls();

private:
    QGridLayout m_Layout;
};

class QCameraDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit QCameraDockWidget(QWidget* pParent = nullptr);
    QPresetsWidget<QCamera>& Presets() { return *m_Presets; }
    QFilmWidget& Film() { return m_Film; }
    QApertureWidget& Aperture() { return m_Aperture; }
    QProjectionWidget& Projection() { return m_Projection; }

private:
    QWidget m_Widget;
    QVBoxLayout m_Layout;
    QFilmWidget m_Film;
    QApertureWidget m_Aperture;
    QProjectionWidget m_Projection;
    QFocusWidget m_Focus;
    QPresetsWidget<QCamera>* m_Presets;
};

// Loads a chooser's list from its default file; when it comes up empty, offers the preset
// download and loads again. The built-in preset then heads the list.
template <class T>
void FillPresetChooser(QPresetsWidget<T>& Chooser, const T& BuiltIn)
{
    Chooser.LoadPresets(false);
    if (Chooser.Presets().isEmpty() && OfferPresetDownload(&Chooser))
        Chooser.LoadPresets(false);
    Chooser.Presets().prepend(new T(BuiltIn));
    Chooser.RefreshPresetList();
}

// Asks "Download presets?" and downloads the path-tracer presets on Yes. Asks at most once
// a session, and never offline (no web server set); false when nothing was downloaded.
bool OfferPresetDownload(QWidget* pParent);
