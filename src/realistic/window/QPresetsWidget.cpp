/*
 * Builds the preset chooser's controls and turns their events into signals and virtual calls.
 * Choosing an entry emits LoadPreset, and the save button asks for a name and emits SavePreset.
 * Rename, remove and the file buttons call virtual methods that QPresetsWidget overrides, since a
 * class template cannot have Qt slots of its own. The combo box shows translated names and keeps
 * the stored name of an entry under Qt::StatusTipRole. Its order must match the preset list,
 * because entries are renamed and removed by index.
 */
#include "QPresetsWidget.h"

#include "CParametros.h"
#include "PathTracerUi.h"

#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QTimer>

QPresetsWidgetBase::QPresetsWidgetBase(QWidget* pParent, const QString& InternalName, const QString& DisplayName)
    : QGroupBox(pParent), m_InternalName(InternalName), m_DisplayName(DisplayName)
{
    setLayout(&m_GridLayout);
    setTitle(DisplayName + " Presets");
    setToolTip(DisplayName + " presets");
    setStatusTip(DisplayName + " presets");

    m_ComboBox.setEditable(false);
    m_ComboBox.setFixedHeight(22);
    m_ComboBox.setMinimumWidth(400);
    m_GridLayout.addWidget(&m_ComboBox, 0, 0);

    const QString d = DisplayName.toLower();
    struct Button
    {
        QPushButton* button;
        const char* icon;
        QString tip;
        QString status;
    };
    const Button buttons[] = {
        {&m_SavePreset, "star", "Save " + d + " Preset", "Save " + d + " preset"},
        {&m_RenamePreset, "edit", "Rename " + d + " Preset", "Rename " + d + " preset"},
        {&m_RemovePreset, "cross", "Remove " + d + " Preset", "Remove " + d + " preset"},
        {&m_LoadPresets, "folders", "Load " + d + " presets from file", "Load " + d + " presets from file"},
        {&m_SavePresets, "disks", "Save " + d + " presets to file", "Save " + d + " presets to file"}};
    // Read once here, so a later change of the setting does not alter a chooser that already
    // exists. Without it the buttons stay out of the layout and therefore have no parent; showing
    // one would open it as a window of its own.
    const bool advanced = CParametros::getInstancia()->isFiltrosCompletos();
    // The combo box is in column 0 and column 1 stays empty, so the five buttons take columns 2 to
    // 6.
    int column = 2;
    for (const Button& b : buttons) {
        b.button->setFixedSize(22, 22);
        b.button->setIcon(GetIcon(b.icon));
        b.button->setToolTip(b.tip);
        b.button->setStatusTip(b.status);
        if (advanced)
            m_GridLayout.addWidget(b.button, 0, column);
        else
            b.button->setVisible(false);
        ++column;
    }

    connect(&m_SavePreset, &QPushButton::clicked, this, QOverload<>::of(&QPresetsWidgetBase::OnSavePreset));
    connect(&m_RenamePreset, &QPushButton::clicked, this, &QPresetsWidgetBase::OnRenamePreset);
    connect(&m_RemovePreset, &QPushButton::clicked, this, &QPresetsWidgetBase::OnRemovePreset);
    connect(&m_LoadPresets, &QPushButton::clicked, this, &QPresetsWidgetBase::OnLoadPresets);
    connect(&m_SavePresets, &QPushButton::clicked, this, &QPresetsWidgetBase::OnSavePresets);
    connect(&m_ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int Index) {
        // A user's choice of another entry comes with an "activated" right after this; a
        // change made by the program comes alone, so the mark lasts until the events run.
        m_JustAnnounced = true;
        // Runs once control is back in the event loop, after an "activated" belonging to the same
        // choice has been delivered. Without it, a change made by the program would leave the mark
        // set and swallow the user's next choice of the current entry.
        QTimer::singleShot(0, this, [this] { m_JustAnnounced = false; });
        OnCurrentIndexChanged(Index);
    });
    // Choosing the entry that is already current applies it again: that is how a user puts
    // back a preset after changing the settings it gave.
    connect(&m_ComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int Index) {
        // A choice that changed the entry was announced a moment ago by the index change.
        if (Index >= 0 && !m_JustAnnounced)
            emit LoadPreset(m_ComboBox.itemData(Index, Qt::StatusTipRole).toString());
        m_JustAnnounced = false;
    });
}

// LoadPresets also sorts by this text, so it decides the order of a loaded list as well as what is
// shown.
QString QPresetsWidgetBase::Translated(const QString& Name)
{
    CParametros* parametros = CParametros::getInstancia();
    // A Portuguese interface shows the name itself; others look the phrase up.
    if (parametros->idioma.startsWith("pt"))
        return Name;
    return parametros->traduzirFrase(Name);
}

void QPresetsWidgetBase::FillComboBox(const QStringList& Names)
{
    {
        // Entries become current one by one while the box is rebuilt; announcing each
        // would make the panel apply presets the user never chose.
        QSignalBlocker blocker(&m_ComboBox);
        m_ComboBox.clear();
        for (const QString& name : Names) {
            m_ComboBox.addItem(Translated(name));
            // Keeps the untranslated name with the entry. The index handlers emit it, and
            // RemovePreset compares it with "Default", which the shown text may no longer match.
            m_ComboBox.setItemData(m_ComboBox.count() - 1, name, Qt::StatusTipRole);
        }
    }
    // The blocked signals also kept the buttons from being updated, so the handler is called by
    // hand. After a refill the first entry is current, or -1 when Names is empty.
    OnCurrentIndexChanged(m_ComboBox.currentIndex());
}

// With Index -1 the emitted name is empty and rename and remove are disabled. Saving one preset
// and loading a file stay possible with an empty list, but writing a file needs at least one
// entry.
void QPresetsWidgetBase::OnCurrentIndexChanged(int Index)
{
    emit LoadPreset(m_ComboBox.itemData(Index, Qt::StatusTipRole).toString());
    m_ComboBox.setEnabled(true);
    m_SavePreset.setEnabled(true);
    m_LoadPresets.setEnabled(true);
    m_RenamePreset.setEnabled(Index >= 0);
    m_RemovePreset.setEnabled(Index >= 0);
    m_SavePresets.setEnabled(m_ComboBox.count() > 0);
}

// Compares with the shown text, not the stored name. An empty name does nothing, and one that is
// not in the box asks for "Default".
void QPresetsWidgetBase::OnLoadPreset(const QString& PresetName)
{
    if (PresetName.isEmpty())
        return;
    for (int i = 0; i < m_ComboBox.count(); ++i)
        if (m_ComboBox.itemText(i) == PresetName) {
            m_ComboBox.setCurrentIndex(i);
            // Needed when the entry was already current, because setCurrentIndex then signals
            // nothing.
            emit LoadPreset(PresetName);
            return;
        }
    emit LoadPreset("Default");
}

void QPresetsWidgetBase::OnLoadPreset()
{
    if (!m_ComboBox.currentText().isEmpty())
        emit LoadPreset(m_ComboBox.currentText());
}

// Only asks for the name; the list changes when the receiver of SavePreset stores its settings. A
// cancelled dialog or an empty name emits nothing.
void QPresetsWidgetBase::OnSavePreset()
{
    bool ok = false;
    const QString name = Perguntador::atual()->texto(nullptr, QString(), "Name", m_ComboBox.currentText(), &ok);
    if (ok && !name.isEmpty())
        emit SavePreset(name);
}

void QPresetsWidgetBase::OnRenamePreset()
{
    if (m_ComboBox.currentText().isEmpty())
        return;
    bool ok = false;
    const QString name = Perguntador::atual()->texto(nullptr, QString(), "Name", m_ComboBox.currentText(), &ok);
    // RenamePreset does nothing when a preset already has this name, so names stay distinct here.
    if (ok && !name.isEmpty())
        RenamePreset(m_ComboBox.currentIndex(), name);
}

void QPresetsWidgetBase::OnRemovePreset()
{
    RemovePreset();
}

// True makes the user choose the file; the chooser's destructor and AddPreset pass false to write
// to the default one.
void QPresetsWidgetBase::OnSavePresets()
{
    SavePresets(true);
}

void QPresetsWidgetBase::OnLoadPresets()
{
    LoadPresets(true);
}

void QPresetsWidgetBase::listaDuploClique(QListWidgetItem* pItem)
{
    if (pItem)
        emit LoadPreset(pItem->text());
}

QString PresetsOpenPath(const QString& Caption)
{
    return GetOpenFilePath(Caption, "XML Preset Files (*.xml)", "star");
}

QString PresetsSavePath(const QString& Caption)
{
    return GetSaveFilePath(Caption, "XML Preset Files (*.xml)", "star");
}

// Called by ApplyPreset for an unknown name other than "Default". The retry with "Default" does
// not warn, so one call shows the message at most once.
void PresetsWarnMissing()
{
    CParametros::getInstancia()->mostrarMensagem(
        textoIdioma("Os presets nao foram carregados, baixe-os novamente!", "Presets not found, please download them!"),
        "ltr.presetnotfound", QString());
}
