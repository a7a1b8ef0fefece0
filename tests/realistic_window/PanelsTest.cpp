// The path-tracer editor panels: the shared input controls, the appearance panel with its
// fine adjust, ramps and node panels, the light and background groups, the camera groups and
// the start screen's device table.
#include "AppearancePanels.h"
#include "ArquivoIni.h"
#include "CameraPanels.h"
#include "InputControls.h"
#include "LightingPanels.h"
#include "PathTracerDocks.h"
#include "StartupDialog.h"
#include "WindowTestSupport.h"
#include "support/FakePerguntador.h"
#include "support/LimiteTamanhoArquivo.h"

#include "CStatus.h"
#include "QLight.h"
#include "QNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace
{
// The panels read and write global objects (transfer function, lighting, camera, scene), so each
// test starts from their defaults. A test can therefore change a control and check the global, or
// change the global and check the control.
class PanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TAVUKO_BASE", QFile::encodeName(base.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.path() + "/settings"));
        // Advanced mode shows the full set of rows; the tests of the basic mode switch it off
        // themselves before they build a panel.
        CParametros::getInstancia()->avancado = true;
        gTransferFunction = QTransferFunction::Default();
        gLighting = QLighting::Default();
        gCamera = QCamera::Default();
        // The scene is shared with the render thread, so it is changed under its mutex. The range
        // set here is 4095 units wide and is what turns a node position between 0 and 1 into
        // volume units in the node panel.
        QMutexLocker lock(&gSceneMutex);
        gScene.IntensityRange = CRange(-1024.0f, 3071.0f);
    }
    // The parameters are a singleton that outlives the test, so the flag must be put back for
    // whatever runs next.
    void TearDown() override { CParametros::getInstancia()->avancado = false; }
    QTemporaryDir base;
    FakePerguntador asker;   // "Download presets?" and the like are answered No
};

TEST_F(PanelsTest, SliderQuantisesAndReportsAsTheRowsExpect)
{
    QDoubleSlider slider;
    slider.setRange(0.0, 1.0);
    QSignalSpy spy(&slider, QOverload<double>::of(&QDoubleSlider::valueChanged));
    // The slider works in steps of 0.0001, and the fraction of a step is cut off, not rounded:
    // 0.00019 is 1.9 steps and lands on position 1.
    slider.setValue(0.00019);
    // Names the base class to read the integer position, because QDoubleSlider has its own value()
    // in real units.
    EXPECT_EQ(slider.QSlider::value(), 1);
    EXPECT_DOUBLE_EQ(slider.value(), 0.0001);
    // The integer move reports the quantised value, then the exact value follows.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), 0.0001);
    EXPECT_DOUBLE_EQ(spy[1][0].toDouble(), 0.00019);
    spy.clear();
    // The second argument suppresses the signal. The value still changes, which lets a panel
    // refresh a control without triggering a write back.
    slider.setValue(0.5, true);
    EXPECT_EQ(spy.size(), 0);
    EXPECT_DOUBLE_EQ(slider.value(), 0.5);
    slider.setValue(7.0, true);   // clamped to the range
    EXPECT_DOUBLE_EQ(slider.value(), 1.0);

    QColorPushButton button;
    QSignalSpy colours(&button, &QColorPushButton::currentColorChanged);
    // Setting the colour from code reports nothing with either value of the flag; only a choice
    // arriving through OnCurrentColorChanged is signalled.
    button.SetColor(Qt::red, false);
    button.SetColor(Qt::blue, true);
    EXPECT_EQ(colours.size(), 0);
    button.OnCurrentColorChanged(Qt::green);
    ASSERT_EQ(colours.size(), 1);
    EXPECT_EQ(button.GetColor(), QColor(Qt::green));
}

TEST_F(PanelsTest, FineAdjustShiftsInnerNodesAndAPresetRecentresIt)
{
    QAppearanceWidget panel;
    QDoubleSlider* fine = panel.FineAdjustSlider();
    QCheckBox* tuning = panel.FineTuningBox();
    ASSERT_TRUE(fine && tuning);
    // A reference to the live list, so the checks below see each shift. The default nodes lie at
    // 0, 0.2, 0.7 and 1.
    const QList<QNode*>& nodes = gTransferFunction.GetNodes();
    ASSERT_EQ(nodes.size(), 4);

    fine->setValue(60.0);   // +0.06 on the inner nodes, the ends stay
    EXPECT_NEAR(nodes[0]->GetIntensity(), 0.0, 1e-6);
    EXPECT_NEAR(nodes[1]->GetIntensity(), 0.26, 1e-5);
    EXPECT_NEAR(nodes[2]->GetIntensity(), 0.76, 1e-5);
    EXPECT_NEAR(nodes[3]->GetIntensity(), 1.0, 1e-6);
    // Fine tuning divides only the following increments by 9000.
    tuning->setChecked(true);
    // The slider moves on from 60 to 150, so only 90 units are added at the fine rate: 90 / 9000 =
    // 0.01, which brings node 1 from 0.26 to 0.27. The 0.06 from before is kept as it was.
    fine->setValue(150.0);
    EXPECT_NEAR(nodes[1]->GetIntensity(), 0.26 + 90.0 / 9000.0, 1e-5);
    // A large move is stopped by the ends; to the left end and back every node is where it
    // was before.
    tuning->setChecked(false);
    // Positions at slider value 150, about 0.27 and 0.77, kept to compare with after the round
    // trip.
    const float antes[2] = {nodes[1]->GetIntensity(), nodes[2]->GetIntensity()};
    // 450 more units ask for +0.45, which would take node 2 from 0.77 to 1.22, so it is stopped at
    // the end.
    fine->setValue(600.0);
    EXPECT_LE(nodes[2]->GetIntensity(), 1.0f);
    EXPECT_NEAR(nodes[3]->GetIntensity(), 1.0, 1e-6);
    fine->setValue(-600.0);
    EXPECT_NEAR(nodes[1]->GetIntensity(), 0.0, 1e-6);
    EXPECT_GT(nodes[2]->GetIntensity(), nodes[1]->GetIntensity());
    // The shift must not start from the stopped positions: node 1 sits at 0 now, and adding the
    // 750 units of this move would give 0.75 instead of 0.27.
    fine->setValue(150.0);
    EXPECT_NEAR(nodes[1]->GetIntensity(), antes[0], 1e-5);
    EXPECT_NEAR(nodes[2]->GetIntensity(), antes[1], 1e-5);

    // Applying a preset puts the slider back at 0 without shifting anything.
    panel.OnLoadPreset("Default");
    EXPECT_DOUBLE_EQ(fine->value(), 0.0);
    EXPECT_NEAR(gTransferFunction.GetNodes()[1]->GetIntensity(), 0.2, 1e-6);
    // The next shift counts from the new zero: 10 units at the coarse rate add 0.01 to the
    // preset's 0.2.
    fine->setValue(10.0);
    EXPECT_NEAR(gTransferFunction.GetNodes()[1]->GetIntensity(), 0.21, 1e-5);
}

TEST_F(PanelsTest, ChoosingTheCurrentPresetAgainPutsItBack)
{
    QAppearanceWidget panel;
    QDoubleSlider* fine = panel.FineAdjustSlider();
    QComboBox* presets = panel.Presets().ComboBox();
    ASSERT_TRUE(fine && presets);
    const int atual = presets->currentIndex();
    ASSERT_GE(atual, 0);
    // Moves the nodes away from the preset and then changes an opacity, so the checks can tell
    // that both the slider and the node values are restored.
    fine->setValue(-600.0);
    gTransferFunction.GetNodes()[2]->SetOpacity(0.1f);
    // The user picks the entry the box already shows.
    emit presets->activated(atual);
    EXPECT_DOUBLE_EQ(fine->value(), 0.0);
    EXPECT_NEAR(gTransferFunction.GetNodes()[1]->GetIntensity(), 0.2, 1e-6);
    EXPECT_NEAR(gTransferFunction.GetNodes()[2]->GetIntensity(), 0.7, 1e-6);
    EXPECT_NEAR(gTransferFunction.GetNodes()[2]->GetOpacity(), 1.0, 1e-6);
}

// A preset saved with the panel's "Save preset" button on a full disk (no file may grow at all):
// the stored preset file stays byte for byte, no "preset saved" is logged, and the log names
// the file and the system's cause.
TEST_F(PanelsTest, APresetSavedOnAFullDiskKeepsTheStoredFileAndSaysWhy)
{
    QTransferFunction bone = QTransferFunction::Default();
    bone.SetName("Bone");
    const QString path = QPresetFile::DefaultPath("Appearance");
    QDir().mkpath(QFileInfo(path).path());
    // The file is stored before the panel is built and holds one preset. Its bytes are kept as the
    // reference for the comparison after the failed save.
    ASSERT_TRUE(QPresetFile::Write<QTransferFunction>("Appearance", path, "Filters -", {&bone}));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    QAppearanceWidget panel;
    QPushButton* save = nullptr;
    // The button is found by its tip, which starts with "Save " and ends with " Preset".
    for (QPushButton* b : panel.Presets().findChildren<QPushButton*>())
        if (b->toolTip().startsWith("Save ") && b->toolTip().endsWith(" Preset"))
            save = b;
    ASSERT_NE(save, nullptr);
    QSignalSpy logs(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));
    // Queued before the click, because saving asks for the preset's name.
    asker.responder("Teeth");
    {
        // The limit holds only inside this block. With a file size limit of 0 each attempt to grow
        // a file fails with EFBIG, which stands in for the full disk.
        LimiteTamanhoArquivo fullDisk(0);
        save->click();
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();
    QStringList logged;
    for (const QList<QVariant>& l : logs)
        logged << l[0].toString();
    EXPECT_FALSE(logged.join('\n').contains("preset saved")) << logged.join('\n').toStdString();
    // The expected cause comes from strerror, so the check does not depend on how the system words
    // it.
    EXPECT_TRUE(logged.join('\n').contains(path + ": " + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << logged.join('\n').toStdString();
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(path).fileName()}));
}

TEST_F(PanelsTest, DefaultMeansTheDownloadedDefaultWhenTheListHoldsIt)
{
    QAppearanceWidget panel;
    QTransferFunction tooth = QTransferFunction::Default();
    tooth.SetName("Dente e osso 02");
    // A density scale of 7 marks this preset, so the last check shows which of the two was
    // applied.
    tooth.SetDensityScale(7.0f);
    panel.Presets().Presets().append(new QTransferFunction(tooth));
    panel.OnLoadPreset("Default");
    EXPECT_FLOAT_EQ(gTransferFunction.GetDensityScale(), 7.0f);
}

TEST_F(PanelsTest, SettingsFollowTheShadingTypeAndTheStepSizesRestart)
{
    QAppearanceSettingsWidget settings;
    // The gradient factor is switched off for type 1 and on for type 2. The combo box index is
    // stored directly as the shading type.
    settings.ShadingType.setCurrentIndex(1);
    EXPECT_FALSE(settings.GradientFactorSlider.isEnabled());
    EXPECT_FALSE(settings.GradientFactorLabel.isEnabled());
    settings.ShadingType.setCurrentIndex(2);
    EXPECT_TRUE(settings.GradientFactorSlider.isEnabled());
    EXPECT_EQ(gTransferFunction.GetShadingType(), 2);

    {
        QMutexLocker lock(&gSceneMutex);
        // Clears flags set so far, so that the one checked below can only come from the slider.
        // The block releases the mutex before the slider moves; a handler that locks it too would
        // otherwise wait forever.
        gScene.DirtyFlags.ClearAllFlags();
    }
    settings.StepSizePrimaryRaySlider.setValue(4.5);
    QMutexLocker lock(&gSceneMutex);
    EXPECT_FLOAT_EQ(gScene.StepSizePrimaryRay, 4.5f);
    EXPECT_TRUE(gScene.DirtyFlags.HasFlag(TracerSettingsChanged));
}

TEST_F(PanelsTest, BasicModeShowsOnlyTheSimpleRows)
{
    // Must come before the panel is built, so that the panel meets basic mode from the start.
    CParametros::getInstancia()->avancado = false;
    QAppearanceWidget panel;
    // isVisible is true only when the parents are shown as well, so without this call the four
    // checks for visible rows would fail.
    panel.show();
    EXPECT_FALSE(panel.TransferFunction().isVisible());
    EXPECT_FALSE(panel.NodeSelection().isVisible());
    EXPECT_FALSE(panel.Settings().ShadingType.isVisible());
    EXPECT_FALSE(panel.Settings().DensityScaleSpinner.isVisible());
    EXPECT_TRUE(panel.Settings().DensityScaleSlider.isVisible());
    EXPECT_TRUE(panel.Settings().GradientFactorSlider.isVisible());
    EXPECT_TRUE(panel.FineAdjustSlider()->isVisible());
    EXPECT_TRUE(panel.FineTuningBox()->isVisible());
}

TEST_F(PanelsTest, GradientRampCheckerColumnsAndPaintedStops)
{
    // The squares are half the ramp's height wide: 18 gives 9. Eleven of them cover 99 of the 100
    // pixels, and the last column is cut to 1.
    EXPECT_EQ(QGradientRamp::CheckerColumns(100, 18), QList<int>({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1}));
    QGradientRamp ramp("Diffuse");
    ramp.SetStops({{0.0, QColor::fromHsl(120, 200, 100, 100)}});
    // Painting takes 80 percent of the stop's alpha: 100 becomes 80.
    EXPECT_EQ(ramp.PaintedStops()[0].second.alpha(), 80);
    // A disabled ramp loses its colour and gets lighter, here from lightness 100 to 200, and its
    // alpha is reduced a second time.
    ramp.setEnabled(false);
    const QColor grey = ramp.PaintedStops()[0].second;
    EXPECT_EQ(grey.hslSaturation(), 0);
    EXPECT_EQ(grey.lightness(), 200);
    EXPECT_EQ(grey.alpha(), 64);   // 100 * 0.8 * 0.8
}

TEST_F(PanelsTest, RampsFollowTheNodesAndTheDiffuseRampCarriesOpacity)
{
    QTransferFunctionWidget group;
    // Default nodes: opacity 0 at 0.2 and 1 at 0.7; a change rebuilds the ramps.
    gTransferFunction.GetNodes()[1]->SetOpacity(0.5f);
    // Back to the default value. Going through 0.5 makes sure there is a real change to react to,
    // although the end state is the same as at the start.
    gTransferFunction.GetNodes()[1]->SetOpacity(0.0f);
    const QGradientStops diffuse = group.Diffuse().Stops();
    ASSERT_EQ(diffuse.size(), 4);
    EXPECT_NEAR(diffuse[1].first, 0.2, 1e-6);
    // Opacity becomes the alpha of the diffuse stops, 0 to 0 and 1 to 255. The specular ramp
    // ignores it and stays opaque at the very same node.
    EXPECT_EQ(diffuse[1].second.alpha(), 0);
    EXPECT_EQ(diffuse[2].second.alpha(), 255);
    EXPECT_EQ(group.Specular().Stops()[1].second.alpha(), 255);
}

TEST_F(PanelsTest, NodePanelsFollowTheSelection)
{
    // The two panels do not know each other; both follow the selection kept in the transfer
    // function.
    QNodeSelectionWidget selection;
    QNodePropertiesWidget properties;
    // The first node has no neighbour before it, and as an end of the curve it can be neither
    // deleted nor moved sideways.
    gTransferFunction.SetSelectedNode(0);
    EXPECT_FALSE(selection.PreviousNode.isEnabled());
    EXPECT_FALSE(selection.DeleteNode.isEnabled());
    EXPECT_EQ(selection.PreviousNode.toolTip(), "No previous node");
    EXPECT_FALSE(properties.IntensitySlider.isEnabled());

    gTransferFunction.SetSelectedNode(1);
    // Labels count from 1 while the selection counts from 0, so index 1 reads "Node 2".
    EXPECT_EQ(selection.NodeSelection.currentText(), "Node 2");
    EXPECT_EQ(selection.PreviousNode.toolTip(), "Select node 1");
    EXPECT_EQ(selection.NextNode.toolTip(), "Select node 3");
    EXPECT_TRUE(selection.DeleteNode.isEnabled());
    EXPECT_TRUE(properties.IntensitySlider.isEnabled());
    // Volume units: 0.2 of -1024..3071.
    EXPECT_NEAR(properties.IntensitySpinner.value(), -1024.0 + 0.2 * 4095.0, 0.01);

    // Editing the row moves the node; a drag of the node moves the row without writing back.
    properties.IntensitySlider.setValue(-1024.0 + 0.3 * 4095.0);
    // The row shows volume units and the node stores a fraction: 204.5 lies 1228.5 above -1024,
    // and 1228.5 / 4095 = 0.3. The tolerance allows for the slider's steps.
    EXPECT_NEAR(gTransferFunction.GetNodes()[1]->GetIntensity(), 0.3, 1e-4);
    gTransferFunction.GetNodes()[1]->SetOpacity(0.4f);
    EXPECT_NEAR(properties.OpacitySlider.value(), 0.4, 1e-4);

    // The last node is fixed at the upper end of the range, so its intensity is shown as 3071 but
    // cannot be edited.
    gTransferFunction.SetSelectedNode(3);
    EXPECT_FALSE(properties.IntensitySlider.isEnabled());
    EXPECT_NEAR(properties.IntensitySpinner.value(), 3071.0, 0.01);

    gTransferFunction.SetSelectedNode(1);
    // Deletes the selected inner node; the selection box must be refilled to match the three that
    // remain.
    selection.OnDeleteNode();
    EXPECT_EQ(gTransferFunction.GetNodes().size(), 3);
    EXPECT_EQ(selection.NodeSelection.count(), 3);
}

TEST_F(PanelsTest, LockedLightSizeAndBackgroundSwitch)
{
    // The group stays disabled as long as no light is selected. Adding a light selects it, which
    // enables the group.
    QLightWidget lightGroup;
    EXPECT_FALSE(lightGroup.isEnabled());
    QLight light;
    light.SetName("Key");
    light.SetLockSize(false);
    light.SetWidth(2.0f);
    light.SetHeight(1.0f);
    gLighting.AddLight(light);
    // The checks use the light held by the lighting, reached through the selection, not the local
    // object passed in.
    QLight* added = gLighting.GetSelectedLight();
    ASSERT_TRUE(added);
    EXPECT_TRUE(lightGroup.isEnabled());
    EXPECT_TRUE(lightGroup.HeightSlider.isEnabled());
    // Locking takes effect at once: the height takes over the width, 1 becoming 2, and its slider
    // is switched off. From then on a width of 3 also sets the height to 3.
    lightGroup.LockSize.setChecked(true);
    EXPECT_FLOAT_EQ(added->GetHeight(), 2.0f);
    EXPECT_FALSE(lightGroup.HeightSlider.isEnabled());
    lightGroup.WidthSlider.setValue(3.0);
    EXPECT_FLOAT_EQ(added->GetWidth(), 3.0f);
    EXPECT_FLOAT_EQ(added->GetHeight(), 3.0f);

    QBackgroundWidget background;
    gLighting.GetBackground().SetEnable(true);
    EXPECT_TRUE(background.Top.isEnabled());
    // The group's check box writes the switch back to the background, and the colour rows follow
    // it.
    background.setChecked(false);
    EXPECT_FALSE(gLighting.GetBackground().GetEnable());
    EXPECT_FALSE(background.Top.isEnabled());
    gLighting.GetBackground().SetEnable(true);
    // With a texture in use the gradient colours do not apply, so their rows are disabled even
    // though the background is on.
    gLighting.GetBackground().SetUseTexture(true);
    EXPECT_FALSE(background.Middle.isEnabled());
}

TEST_F(PanelsTest, CameraGroupsWriteTheCameraAndReportStatistics)
{
    QSignalSpy statistics(&gStatus, &CStatus::StatisticChanged);
    QApertureWidget aperture;
    QProjectionWidget projection;
    aperture.SizeSlider.setValue(0.05);
    EXPECT_FLOAT_EQ(gCamera.GetAperture().GetSize(), 0.05f);
    projection.FieldOfViewSlider.setValue(45.0);
    EXPECT_FLOAT_EQ(gCamera.GetProjection().GetFieldOfView(), 45.0f);
    bool sawAperture = false, sawProjection = false;
    // Other statistics may be reported in between, so all signals are searched. One signal has to
    // match in group, name, formatted value and unit; the size carries three decimals, the angle
    // two.
    for (const QList<QVariant>& s : statistics) {
        sawAperture |= s[0] == "Aperture" && s[1] == "Size" && s[2] == "0.050" && s[3] == "mm";
        sawProjection |= s[0] == "Projection" && s[1] == "Field Of View" && s[2] == "45.00" && s[3] == "Deg.";
    }
    EXPECT_TRUE(sawAperture);
    EXPECT_TRUE(sawProjection);

    QFilmWidget film;
    film.NoiseReduction.setChecked(true);
    EXPECT_TRUE(gCamera.GetFilm().GetNoiseReduction());
    film.ExposureSlider.setValue(0.25);
    EXPECT_FLOAT_EQ(gCamera.GetFilm().GetExposure(), 0.25f);
    // The opposite direction: a change made in the camera itself has to reach the spinner.
    gCamera.GetFilm().SetExposure(0.6f);
    EXPECT_NEAR(film.ExposureSpinner.value(), 0.6, 1e-6);

    // The flag is changed before the dock is built, and the dock is shown because visibility
    // counts only with visible parents.
    CParametros::getInstancia()->avancado = false;
    QCameraDockWidget dock;
    dock.show();
    EXPECT_FALSE(dock.Aperture().isVisible());
    EXPECT_FALSE(dock.Film().TypeCombo.isVisible());
    EXPECT_TRUE(dock.Film().ExposureSlider.isVisible());
    EXPECT_FALSE(dock.Projection().FieldOfViewSpinner.isVisible());
    EXPECT_TRUE(dock.Projection().FieldOfViewSlider.isVisible());
}

TEST_F(PanelsTest, StartScreenListsTheDeviceAndStoresTheCheckBox)
{
    EXPECT_EQ(CudaVersionText(10010), "10.10");
    EXPECT_EQ(CudaVersionText(9000), "9.0");
    EXPECT_EQ(CudaVersionText(9020), "9.20");
    // Removes a stored choice, so the dialog does not start from what an earlier run left.
    QSettings(arquivoConfiguracaoUsuario(), QSettings::IniFormat).remove("startup/dialog/show");
    {
        QStartupDialog dialog;
        ASSERT_GE(dialog.HardwareWidget.CudaDevices.rowCount(), 1);
        EXPECT_EQ(dialog.HardwareWidget.CudaDevices.headerData(4, Qt::Horizontal).toString(), "No. Multi Processors");
        // isVisibleTo tells whether the hint would appear if the dialog were shown, so the dialog
        // can stay closed. The hint has a purpose only when there is more than one device to
        // choose from.
        EXPECT_EQ(dialog.HardwareWidget.OptimalDevice.isVisibleTo(&dialog),
                  dialog.HardwareWidget.CudaDevices.rowCount() > 1);
        EXPECT_FALSE(dialog.HardwareWidget.CudaDevices.data(dialog.HardwareWidget.CudaDevices.index(0, 1)).toString().isEmpty());
        // The block destroys the dialog before the settings are read, so the check sees what
        // remains stored once it is gone.
        dialog.ShowAtStartup.setChecked(false);
    }
    EXPECT_EQ(QSettings(arquivoConfiguracaoUsuario(), QSettings::IniFormat).value("startup/dialog/show").toBool(), false);
}
}
