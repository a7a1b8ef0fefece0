/*
 * Assembles the docks and implements the light list and the film group. Each preset chooser is
 * filled while its dock is built, which may raise the one download question. Loading a preset
 * copies it into gLighting or gCamera, whose signals then refresh the panels. The scene is shared
 * with rendering, so gScene is read and written here only under gSceneMutex. Outside the advanced
 * mode, many controls are hidden but still exist and stay connected.
 */
#include "PathTracerDocks.h"

#include "CParametros.h"
#include "CServidores.h"
#include "CStatus.h"
#include "DownloadDados.h"
#include "PathTracerUi.h"
#include "CScene.h"
#include "QHistogram.h"
#include "QLight.h"
#include "QRenderThread.h"
#include "RenderViewCamera.h"

#include <QLabel>

#include <QSignalBlocker>

bool OfferPresetDownload(QWidget* pParent)
{
    // Offline (no web server set) there is nothing to fetch: the built-in presets serve.
    if (CServidores::servidorWeb().isEmpty())
        return false;
    // The three preset panels are built together: one question serves them all, and the
    // answer stands for the rest of the session.
    static bool asked = false;
    // The offline return above leaves this flag unset, so the question can still come up once a
    // server has been set.
    if (asked)
        return false;
    // Set before the dialog opens, so a No also counts as the answer, and a call arriving while
    // the dialog is open returns false.
    asked = true;
    if (Perguntador::atual()->pergunta(pParent, "Presets", "Download presets?",
                                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    baixarPresetsRealistic();
    return true;
}

QAppearanceDockWidget::QAppearanceDockWidget(QWidget* pParent) : QDockWidget(pParent)
{
    setWindowTitle(textoIdioma("Aparencia", "Appearance"));
    setToolTip("<img src=':/Images/palette.png'><div>Volume Appearance</div>");
    setWindowIcon(GetIcon("palette"));
    setWidget(&m_Appearance);
}

QLightingDockWidget::QLightingDockWidget(QWidget* pParent) : QDockWidget(pParent)
{
    setWindowTitle(textoIdioma("Luzes", "Lights"));
    setToolTip("<img src=':/Images/light-bulb.png'><div>Lighting Properties</div>");
    setWindowIcon(GetIcon("light-bulb"));
    // Created without a parent; adding it to m_Layout, by then installed on m_Widget, makes
    // m_Widget its owner.
    m_Presets = new QPresetsWidget<QLighting>(nullptr, "Lighting", textoIdioma("Luzes - ", "Lights - "));
    FillPresetChooser(*m_Presets, QLighting::Default());
    m_Widget.setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    m_Layout.addWidget(m_Presets);
    // The light list is an advanced-mode editor.
    if (CParametros::getInstancia()->isFiltrosCompletos()) {
        m_Layout.addWidget(&m_Lights);
        m_Layout.addWidget(&m_Light);
        m_Layout.addWidget(&m_Background);
    } else {
        // Left out of the layout, the three panels have no parent, yet they remain connected to
        // gLighting and the dock's accessors still return them.
        m_Lights.hide();
        m_Light.hide();
        m_Background.hide();
    }
    // A preset replaces the background's values without its own signal.
    connect(&gLighting, &QLighting::Changed, &m_Background, &QBackgroundWidget::OnBackgroundChanged);
    // Called once the layout is in place: QDockWidget does not show a widget whose layout is added
    // afterwards.
    setWidget(&m_Widget);

    // The lighting panel looks its preset up itself: an unknown name changes nothing.
    connect(m_Presets, &QPresetsWidgetBase::LoadPreset, this, [this](const QString& Name) {
        // The first preset with the name wins. FillPresetChooser puts the built-in one at the
        // head, so it comes before a stored preset of the same name.
        for (QLighting* preset : m_Presets->Presets())
            if (preset->GetName() == Name) {
                // Copies the values into the global object instead of replacing it, so connections
                // made to gLighting stay valid.
                gLighting = *preset;
                // Cleared after the copy, so a preset just loaded counts as unmodified whatever
                // the copy did to the flag.
                gLighting.SetDirty(false);
                return;
            }
    });
    connect(m_Presets, &QPresetsWidgetBase::SavePreset, this, [this](const QString& Name) {
        // The new name goes on a copy; gLighting keeps its own.
        QLighting preset(gLighting);
        preset.SetName(Name);
        m_Presets->AddPreset(preset, true);
    });
    // When the signal is emitted from the render thread, Qt's automatic connection queues the
    // call, so the chooser is touched only in its own thread.
    connect(&gStatus, &CStatus::LoadPreset, m_Presets, QOverload<const QString&>::of(&QPresetsWidgetBase::OnLoadPreset));
}

QLightsWidget::QLightsWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Lights");
    setToolTip("Lights");
    setStatusTip("Lights");
    setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    List.setSelectionMode(QAbstractItemView::SingleSelection);
    List.setAlternatingRowColors(true);
    m_Layout.addWidget(&List, 0, 0, 1, 6);
    // One entry per button, placed from left to right in table order.
    const struct
    {
        QPushButton* button;
        const char* icon;
        const char* tip;
        const char* status;
        void (QLightsWidget::*slot)();
    } buttons[] = {{&AddButton, "light-bulb--plus", "Add light", "Add a new light to the scene", &QLightsWidget::OnAddLight},
                   {&RemoveButton, "light-bulb--minus", "Remove light", "Remove the selected light from the scene",
                    &QLightsWidget::OnRemoveLight},
                   {&RenameButton, "light-bulb--pencil", "Rename light", "Rename the selected light",
                    &QLightsWidget::OnRenameLight}};
    int column = 0;
    for (const auto& b : buttons) {
        b.button->setIcon(GetIcon(b.icon));
        b.button->setToolTip(b.tip);
        b.button->setStatusTip(b.status);
        b.button->setFixedSize(24, 24);
        m_Layout.addWidget(b.button, 1, column++);
        connect(b.button, &QPushButton::clicked, this, b.slot);
    }
    // The two overloads run in opposite directions: the one without arguments sends the list's row
    // to gLighting, and the one taking a QLight* shows gLighting's selection in the list.
    connect(&List, &QListWidget::itemSelectionChanged, this, QOverload<>::of(&QLightsWidget::OnLightSelectionChanged));
    connect(&gLighting, &QLighting::Changed, this, &QLightsWidget::UpdateLightList);
    connect(&gLighting, &QLighting::LightSelectionChanged, this,
            QOverload<QLight*>::of(&QLightsWidget::OnLightSelectionChanged));
    UpdateLightList();
}

// Rebuilds the list in the order of gLighting's lights, so a row number is also the index of its
// light. The other methods rely on this.
void QLightsWidget::UpdateLightList()
{
    // Clearing and refilling would otherwise signal selection changes, and
    // OnLightSelectionChanged() would alter the selected light halfway through the rebuild.
    QSignalBlocker blocker(&List);
    List.clear();
    int selected = -1;
    for (int i = 0; i < gLighting.GetLights().size(); ++i) {
        QLight* light = gLighting.GetLights()[i];
        List.addItem(light->GetName());
        if (light == gLighting.GetSelectedLight())
            selected = i;
    }
    // The current row is restored only after these two lines, so selected stands in for it. It
    // stays at -1 when no light is selected, which leaves both buttons disabled.
    RemoveButton.setEnabled(List.currentRow() >= 0 || selected >= 0);
    RenameButton.setEnabled(List.currentRow() >= 0 || selected >= 0);
    List.setCurrentRow(selected);
}

void QLightsWidget::OnLightSelectionChanged()
{
    // Row -1 means that nothing is current; the upper bound covers a list that is out of step with
    // gLighting.
    if (List.currentRow() >= 0 && List.currentRow() < gLighting.GetLights().size())
        gLighting.SetSelectedLight(List.currentRow());
    RemoveButton.setEnabled(true);
    RenameButton.setEnabled(true);
}

void QLightsWidget::OnLightSelectionChanged(QLight* pLight)
{
    // Stops the row change from being sent back to gLighting as a new selection. A null or unknown
    // light gives index -1, which clears the current row.
    QSignalBlocker blocker(&List);
    List.setCurrentRow(gLighting.GetLights().indexOf(pLight));
}

void QLightsWidget::OnAddLight()
{
    QLight light;
    // The number is the present count plus one: with two lights, the new one is "Light 3". Lights
    // are told apart by row, not by name.
    light.SetName(QString("Light %1").arg(gLighting.GetLights().size() + 1));
    gLighting.AddLight(light);
    UpdateLightList();
    {
        // The row is set silently and the slot is then called once by hand, so gLighting gets the
        // selection even if that row was already current and no signal would have come.
        QSignalBlocker blocker(&List);
        List.setCurrentRow(List.count() - 1);
    }
    OnLightSelectionChanged();
}

void QLightsWidget::OnRemoveLight()
{
    if (List.currentRow() < 0)
        return;
    gLighting.RemoveLight(List.currentRow());
    // Goes to the first remaining light, or to none when the list is empty. Signals are not
    // blocked here, so a change of row is passed on to gLighting.
    List.setCurrentRow(List.count() > 0 ? 0 : -1);
}

void QLightsWidget::OnRenameLight()
{
    const int row = List.currentRow();
    if (row < 0 || row >= gLighting.GetLights().size())
        return;
    bool ok = false;
    const QString name = Perguntador::atual()->texto(nullptr, "Choose name for light", "Light Name",
                                                     gLighting.GetLights()[row]->GetName(), &ok);
    // Cancelling the dialog or leaving the name empty keeps the old name.
    if (ok && !name.isEmpty())
        gLighting.RenameLight(row, name);
}

// The order must match the first index of the Sizes table in SetPresetType, which finds its sizes
// by position in this list.
QStringList QFilmWidget::PresetTypes()
{
    return {"NTSC D-1 (video)", "NTSC DV (video)", "PAL (video)", "PAL D-1 (video)", "HDTV (video)"};
}

// Builds the group and loads the film's values before connecting the spinners, so the first fill
// is not written back to the camera.
QFilmWidget::QFilmWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setStatusTip("Film properties");
    setToolTip("Film properties");
    setLayout(&m_Layout);
    m_Layout.setColumnMinimumWidth(0, 75);
    TypeLabel.setText("Type");
    m_Layout.addWidget(&TypeLabel, 0, 0);
    TypeCombo.addItems(PresetTypes());
    m_Layout.addWidget(&TypeCombo, 0, 1);
    auto* buttons = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // Two by two: button 3 goes to row 3 / 2 = 1 and column 1 + 3 % 2 = 2.
        buttons->addWidget(&Buttons[i], i / 2, 1 + i % 2);
        // The lambda reads ButtonPresets[i] when the button is pressed, so a change of type needs
        // no new connection.
        connect(&Buttons[i], &QPushButton::pressed, this, [this, i] { SetPreset(ButtonPresets[i]); });
    }
    m_Layout.addLayout(buttons, 1, 2, 2, 1);
    WidthLabel.setText("Film width");
    m_Layout.addWidget(&WidthLabel, 1, 0);
    WidthSpinner.setRange(32, 2048);
    m_Layout.addWidget(&WidthSpinner, 1, 1);
    HeightLabel.setText("Film height");
    m_Layout.addWidget(&HeightLabel, 2, 0);
    HeightSpinner.setRange(32, 2048);
    m_Layout.addWidget(&HeightSpinner, 2, 1);
    m_Layout.addWidget(new QLabel(textoIdioma("Exposição", "Exposure"), this), 3, 0);
    ExposureSlider.setRange(0.0, 1.0);
    ExposureSpinner.setRange(0.0, 1.0);
    ExposureSpinner.setSingleStep(0.01);
    m_Layout.addWidget(&ExposureSlider, 3, 1);
    m_Layout.addWidget(&ExposureSpinner, 3, 2);
    NoiseReduction.setText("Noise Reduction");
    m_Layout.addWidget(&NoiseReduction, 4, 1);

    TypeCombo.setCurrentText("HDTV (video)");
    // Called directly because the combo box is not connected yet; without it the buttons would
    // have neither text nor sizes.
    SetPresetType(TypeCombo.currentText());
    OnFilmChanged(gCamera.GetFilm());
    connect(&TypeCombo, &QComboBox::currentTextChanged, this, &QFilmWidget::SetPresetType);
    connect(&WidthSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this, &QFilmWidget::SetWidth);
    connect(&HeightSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this, &QFilmWidget::SetHeight);
    PairSliderSpinner(ExposureSlider, ExposureSpinner, this, &QFilmWidget::SetExposure);
    connect(&NoiseReduction, &QCheckBox::stateChanged, this, [this](int State) { OnNoiseReduction(State); });
    connect(&gStatus, &CStatus::RenderBegin, this, &QFilmWidget::OnRenderBegin);
    connect(&gStatus, &CStatus::RenderEnd, this, &QFilmWidget::OnRenderEnd);
    connect(&gCamera.GetFilm(), &QFilm::Changed, this, &QFilmWidget::OnFilmChanged);
    emit gStatus.StatisticChanged("Camera", "Film", "", "", "");
}

// Relabels the four buttons for a type and stores their sizes. The film itself changes only when a
// button is pressed.
void QFilmWidget::SetPresetType(const QString& PresetType)
{
    // Indexed by type, button, then width and height: "PAL (video)" is type 2, so its button 1
    // reads "180 x 135".
    static const int Sizes[5][4][2] = {{{720, 486}, {200, 135}, {360, 243}, {512, 346}},
                                       {{720, 480}, {300, 200}, {360, 240}, {512, 341}},
                                       {{768, 576}, {180, 135}, {240, 180}, {480, 360}},
                                       {{720, 576}, {180, 144}, {240, 192}, {480, 384}},
                                       {{1920, 1080}, {490, 270}, {1280, 720}, {320, 180}}};
    // An unknown name gives -1, and the buttons keep their previous sizes.
    const int type = PresetTypes().indexOf(PresetType);
    if (type < 0)
        return;
    for (int i = 0; i < 4; ++i) {
        ButtonPresets[i] = {Sizes[type][i][0], Sizes[type][i][1]};
        const QString text = QString("%1 x %2").arg(ButtonPresets[i].Width).arg(ButtonPresets[i].Height);
        Buttons[i].setText(text);
        Buttons[i].setToolTip(text);
        Buttons[i].setStatusTip("Change render resolution to " + text);
    }
}

// Works through the spinners, whose signals call SetWidth and SetHeight, so boxes and film change
// together. The sizes in the table all lie within the spinners' range and are not clipped.
void QFilmWidget::SetPreset(const QFilmResolutionPreset& Preset)
{
    WidthSpinner.setValue(Preset.Width);
    HeightSpinner.setValue(Preset.Height);
}

void QFilmWidget::SetWidth(int Width)
{
    // The spinner already has these limits; the clamp serves direct callers of this public slot. A
    // width of 10 becomes 32, and 5000 becomes 2048.
    gCamera.GetFilm().SetWidth(qBound(32, Width, 2048));
}

void QFilmWidget::SetHeight(int Height)
{
    gCamera.GetFilm().SetHeight(qBound(32, Height, 2048));
}

void QFilmWidget::SetExposure(double Exposure)
{
    gCamera.GetFilm().SetExposure(float(Exposure));
}

void QFilmWidget::OnFilmChanged(const QFilm& Film)
{
    // Without the blockers, showing the width would call SetWidth and write to the film while it
    // is still being displayed.
    QSignalBlocker w(&WidthSpinner), h(&HeightSpinner);
    WidthSpinner.setValue(Film.GetWidth());
    HeightSpinner.setValue(Film.GetHeight());
    ShowOnRow(ExposureSlider, ExposureSpinner, Film.GetExposure());
}

// Takes the check box from the scene's denoise setting, which OnFilmChanged does not show.
void QFilmWidget::OnRenderBegin()
{
    bool enabled;
    {
        // The lock covers only the copy of the flag. setChecked can set off OnNoiseReduction and
        // whatever listens to the film, and none of that should run with the scene locked.
        QMutexLocker lock(&gSceneMutex);
        enabled = gScene.DenoiseParams.Enabled;
    }
    NoiseReduction.setChecked(enabled);
}

void QFilmWidget::OnNoiseReduction(const int&)
{
    // Reads the box rather than the argument; a partly checked state counts as on.
    gCamera.GetFilm().SetNoiseReduction(NoiseReduction.checkState() != Qt::Unchecked);
}

// Reduces the group to the exposure slider and its label, which are absent from this list.
void QFilmWidget::hideControls()
{
    // The element type is spelled out because the pointers are of different widget classes and no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{&TypeLabel, &TypeCombo, &Buttons[0], &Buttons[1], &Buttons[2],
                                                      &Buttons[3], &WidthLabel, &WidthSpinner, &HeightLabel,
                                                      &HeightSpinner, &ExposureSpinner, &NoiseReduction})
        w->hide();
}

QCameraDockWidget::QCameraDockWidget(QWidget* pParent) : QDockWidget(pParent)
{
    setWindowTitle("Camera");
    setToolTip("<img src=':/Images/camera.png'><div>Camera Properties</div>");
    setWindowIcon(GetIcon("camera"));
    // gCamera outlives any one dock; the unique connections keep a second dock from making its
    // slots run twice per change.
    connect(&gCamera.GetFilm(), &QFilm::Changed, &gCamera, &QCamera::OnFilmChanged, Qt::UniqueConnection);
    connect(&gCamera.GetAperture(), &QAperture::Changed, &gCamera, &QCamera::OnApertureChanged, Qt::UniqueConnection);
    connect(&gCamera.GetProjection(), &QProjection::Changed, &gCamera, &QCamera::OnProjectionChanged,
            Qt::UniqueConnection);
    connect(&gCamera.GetFocus(), &QFocus::Changed, &gCamera, &QCamera::OnFocusChanged, Qt::UniqueConnection);

    m_Presets = new QPresetsWidget<QCamera>(nullptr, "Camera", "Camera");
    FillPresetChooser(*m_Presets, QCamera::Default());
    m_Widget.setLayout(&m_Layout);
    m_Layout.setAlignment(Qt::AlignTop);
    m_Layout.addWidget(m_Presets);
    m_Layout.addWidget(&m_Film);
    m_Layout.addWidget(&m_Aperture);
    m_Layout.addWidget(&m_Projection);
    m_Focus.hide();   // it only reports the focal distance
    // The simple mode keeps the presets, the exposure slider and the projection group without its
    // spinner.
    if (!CParametros::getInstancia()->isFiltrosCompletos()) {
        m_Film.hideControls();
        m_Aperture.hide();
        m_Projection.FieldOfViewSpinner.hide();
    }
    setWidget(&m_Widget);

    connect(m_Presets, &QPresetsWidgetBase::LoadPreset, this, [this](const QString& Name) {
        // False means that the preset was not applied, so the scene is left alone.
        if (!m_Presets->ApplyPreset(gCamera, Name))
            return;
        // A stored preset carries its viewpoint; the scene camera takes it. The built-in
        // "Default" takes the main 3-D view's side instead, the whole volume framed in it
        // (at the field of view and film shape it has just set); a stored preset without a
        // viewpoint (eye on the target) leaves the framing alone.
        if (Name == QLatin1String("Default")) {
            FrameSceneVolumeFromMainView();
            return;
        }
        if (gCamera.GetFrom() == gCamera.GetTarget())
            return;
        // Eye, target, up vector and flag change under one lock, so a render thread taking the
        // same lock sees either the old viewpoint or the whole new one.
        QMutexLocker lock(&gSceneMutex);
        gScene.Camera.From = gCamera.GetFrom();
        gScene.Camera.Target = gCamera.GetTarget();
        gScene.Camera.Up = gCamera.GetUp();
        gScene.DirtyFlags.SetFlag(CameraChanged);
    });
    connect(m_Presets, &QPresetsWidgetBase::SavePreset, this, [this](const QString& Name) {
        QCamera preset(gCamera);
        preset.SetName(Name);
        {
            // The viewpoint to store is the one in the scene's camera, not gCamera's. The lock
            // ends before AddPreset, so rendering does not wait for the preset to be stored.
            QMutexLocker lock(&gSceneMutex);
            preset.SetFrom(gScene.Camera.From);
            preset.SetTarget(gScene.Camera.Target);
            preset.SetUp(gScene.Camera.Up);
        }
        m_Presets->AddPreset(preset, true);
    });
    connect(&gStatus, &CStatus::LoadPreset, m_Presets, QOverload<const QString&>::of(&QPresetsWidgetBase::OnLoadPreset));
}
