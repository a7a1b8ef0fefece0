// The preset chooser against a private data folder: the order of a loaded list, adding,
// overwriting with Yes or No, renaming (duplicates refused), removing ("Default" refused)
// and loads that fail without costing the stored file its presets.
#include "support/FakePerguntador.h"
#include "QPresetsWidget.h"
#include "QTransferFunction.h"
#include "WindowTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
class PresetsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CParametros::getInstancia()->pastaDados = dir.path() + "/dados/";
        CParametros::getInstancia()->idioma = "pt-BR";
        QDir().mkpath(dir.path() + "/dados/realistic");
        path = QPresetFile::DefaultPath("Appearance");
    }

    static QTransferFunction Named(const QString& Name, float DensityScale = 1.0f)
    {
        QTransferFunction preset(QTransferFunction::Default());
        preset.SetName(Name);
        preset.SetDensityScale(DensityScale);
        return preset;
    }

    void WriteFile(const QStringList& Names)
    {
        QList<QTransferFunction*> presets;
        for (const QString& name : Names)
            presets.append(new QTransferFunction(Named(name, 2.0f)));
        ASSERT_TRUE(QPresetFile::Write<QTransferFunction>("Appearance", path, "Filters -", presets));
        qDeleteAll(presets);
    }

    QStringList FileNames() const
    {
        QStringList names;
        for (QTransferFunction* preset : QPresetFile::Read<QTransferFunction>("Appearance", path)) {
            names << preset->GetName();
            delete preset;
        }
        return names;
    }

    // A chooser loaded from the default file, with "Default" at its head as the panels do.
    std::unique_ptr<QPresetsWidget<QTransferFunction>> Chooser()
    {
        auto chooser = std::make_unique<QPresetsWidget<QTransferFunction>>(nullptr, "Appearance", "Filters -");
        chooser->LoadPresets(false);
        chooser->Presets().prepend(new QTransferFunction(QTransferFunction::Default()));
        chooser->RefreshPresetList();
        return chooser;
    }

    static QStringList Shown(QPresetsWidgetBase& Chooser)
    {
        QStringList names;
        for (int i = 0; i < Chooser.ComboBox()->count(); ++i)
            names << Chooser.ComboBox()->itemText(i);
        return names;
    }

    QTemporaryDir dir;
    QString path;
    FakePerguntador asker;
};

TEST_F(PresetsWidgetTest, LoadedPresetsAreOrderedByNameThenFilePositionAsText)
{
    WriteFile({"bone", "Bone", "Bone 2", "Skin;x", "Skin", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A"});
    auto chooser = Chooser();
    const QStringList shown = Shown(*chooser);
    ASSERT_EQ(shown.size(), 17);
    EXPECT_EQ(shown.mid(0, 1), QStringList({"Default"}));
    EXPECT_EQ(shown.mid(12), QStringList({"Bone 2", "Bone", "Skin", "Skin;x", "bone"}));
    // The raw name rides along as the entry's status tip.
    EXPECT_EQ(chooser->ComboBox()->itemData(13, Qt::StatusTipRole).toString(), "Bone");
}

TEST_F(PresetsWidgetTest, AddOverwriteRenameAndRemove)
{
    WriteFile({"Bone", "Skin"});
    auto chooser = Chooser();
    QSignalSpy logs(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));

    // A new name is appended and the file written.
    EXPECT_TRUE(chooser->AddPreset(Named("Teeth"), true));
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Skin", "Teeth"}));
    EXPECT_EQ(FileNames(), QStringList({"Bone", "Skin", "Teeth"}));

    // An existing name asks first: No changes nothing, Yes changes the list only.
    asker.responder(int(QMessageBox::No));
    EXPECT_FALSE(chooser->AddPreset(Named("Bone", 9.0f), true));
    EXPECT_FLOAT_EQ(chooser->Presets()[1]->GetDensityScale(), 2.0f);
    asker.responder(int(QMessageBox::Yes));
    EXPECT_TRUE(chooser->AddPreset(Named("Bone", 9.0f), true));
    EXPECT_FLOAT_EQ(chooser->Presets()[1]->GetDensityScale(), 9.0f);
    ASSERT_EQ(asker.perguntas.size(), 2);
    EXPECT_EQ(asker.perguntas[1].titulo, "Preset already exists");
    EXPECT_EQ(asker.perguntas[1].texto, "Overwrite?");
    EXPECT_EQ(logs.last()[0].toString(), "'Bone' filters - preset saved");

    // The built-in preset is never overwritten.
    EXPECT_FALSE(chooser->AddPreset(Named("Default", 5.0f), false));
    EXPECT_FLOAT_EQ(chooser->Presets()[0]->GetDensityScale(), QTransferFunction::Default().GetDensityScale());

    // Renaming to a name already held (its own included) is refused.
    chooser->RenamePreset(2, "Bone");
    chooser->RenamePreset(2, "Skin");
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Skin", "Teeth"}));
    chooser->RenamePreset(2, "Soft");
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Soft", "Teeth"}));
    EXPECT_EQ(logs.last()[0].toString(), "'Skin' renamed to 'Soft'");
    chooser->RenamePreset(7, "Other");
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Soft", "Teeth"}));

    // "Default" cannot be removed; another entry can.
    chooser->ComboBox()->setCurrentIndex(0);
    chooser->RemovePreset();
    EXPECT_EQ(logs.last()[0].toString(), "Can't remove 'default' preset");
    EXPECT_EQ(chooser->Presets().size(), 4);
    chooser->ComboBox()->setCurrentIndex(3);
    chooser->RemovePreset();
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Soft"}));
    EXPECT_EQ(logs.last()[0].toString(), "'Teeth' filters - preset removed");

    // Destroying the chooser writes its list back, without "Default".
    chooser.reset();
    EXPECT_EQ(FileNames(), QStringList({"Bone", "Soft"}));
}

TEST_F(PresetsWidgetTest, FailedLoadsKeepTheListAndTheFile)
{
    WriteFile({"Bone", "Skin"});
    auto chooser = Chooser();

    // A cancelled file dialog keeps the list; so does a file that cannot be parsed.
    chooser->LoadPresets(true);
    EXPECT_EQ(chooser->Presets().size(), 3);
    QFile broken(dir.path() + "/broken.xml");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<not xml");
    broken.close();
    asker.responder(broken.fileName());
    chooser->LoadPresets(true);
    EXPECT_EQ(Shown(*chooser), QStringList({"Default", "Bone", "Skin"}));
    chooser.reset();
    EXPECT_EQ(FileNames(), QStringList({"Bone", "Skin"}));

    // A broken default file leaves only "Default", which is never written over it.
    const QByteArray garbage = "<Presets";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    chooser = Chooser();
    EXPECT_EQ(Shown(*chooser), QStringList({"Default"}));
    chooser.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(PresetsWidgetTest, ChoosingAndApplyingPresets)
{
    WriteFile({"Bone", "Skin"});
    auto chooser = Chooser();
    QSignalSpy loads(chooser.get(), &QPresetsWidgetBase::LoadPreset);

    // A name shown in the box becomes current and is announced; an unknown name is "Default".
    chooser->OnLoadPreset("Skin");
    ASSERT_EQ(loads.size(), 2);
    EXPECT_EQ(loads[0][0].toString(), "Skin");
    EXPECT_EQ(loads[1][0].toString(), "Skin");
    chooser->OnLoadPreset("Volume");
    EXPECT_EQ(loads.last()[0].toString(), "Default");

    QTransferFunction target;
    EXPECT_TRUE(chooser->ApplyPreset(target, "Bone"));
    EXPECT_EQ(target.GetName(), "Bone");
    EXPECT_FLOAT_EQ(target.GetDensityScale(), 2.0f);
    EXPECT_FALSE(target.GetDirty());

    // Saving from the name dialog emits the name given.
    QSignalSpy saves(chooser.get(), &QPresetsWidgetBase::SavePreset);
    asker.responder(QString("Mine"));
    chooser->OnSavePreset();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0][0].toString(), "Mine");
}

TEST_F(PresetsWidgetTest, BasicModeShowsOnlyTheComboBox)
{
    QPresetsWidget<QTransferFunction> chooser(nullptr, "Appearance", "Filters -");
    chooser.show();
    EXPECT_TRUE(chooser.ComboBox()->isVisible());
    for (QPushButton* button : chooser.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(chooser.title(), "Filters - Presets");
}
}
