// The preset chooser of a path-tracer panel: a group box with a combo box of the stored
// presets of one kind and buttons to save, rename and remove a preset and to load or save
// the whole list from or to a file. The chooser never touches the global preset objects:
// it emits LoadPreset and SavePreset, and its panel applies (ApplyPreset) or stores
// (AddPreset). GUI thread only.
//
// The list is written back to the kind's default preset file when a preset is added and
// when the chooser is destroyed. A load that fails keeps the previous list, so a missing
// or broken file never costs the stored presets; "Default" is never removed, overwritten
// or written to a file.
#pragma once

#include "Perguntador.h"
#include "QLogger.h"
#include "QPresetFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QList>
#include <QPushButton>

#include <algorithm>

class QListWidgetItem;

class QPresetsWidgetBase : public QGroupBox
{
    Q_OBJECT
public:
    QPresetsWidgetBase(QWidget* pParent, const QString& InternalName, const QString& DisplayName);

    virtual void RemovePreset() {}
    virtual void LoadPresets(const bool& ChoosePath) { Q_UNUSED(ChoosePath); }
    // Writes the list to its file (or one the user chooses); false when nothing was written.
    virtual bool SavePresets(const bool& ChoosePath)
    {
        Q_UNUSED(ChoosePath);
        return false;
    }
    virtual void RenamePreset(const int& Index, const QString& Name) { Q_UNUSED(Index); Q_UNUSED(Name); }

    QComboBox* ComboBox() { return &m_ComboBox; }
    const QString& InternalName() const { return m_InternalName; }
    const QString& DisplayName() const { return m_DisplayName; }
    // A preset name as the combo box shows it (the configured translation of the phrase).
    static QString Translated(const QString& Name);

signals:
    void LoadPreset(const QString& Name);
    void SavePreset(const QString& Name);

public slots:
    void OnLoadPreset();
    void OnLoadPreset(const QString& PresetName);
    void OnSavePreset();
    void OnRenamePreset();
    void OnRemovePreset();
    void OnSavePresets();
    void OnLoadPresets();
    void OnCurrentIndexChanged(int Index);
    void listaDuploClique(QListWidgetItem* pItem);

protected:
    QString m_InternalName;
    QString m_DisplayName;
    QGridLayout m_GridLayout;
    QComboBox m_ComboBox;
    bool m_JustAnnounced = false;   // the index change of this event applied the entry
    QPushButton m_SavePreset;
    QPushButton m_RenamePreset;
    QPushButton m_RemovePreset;
    QPushButton m_LoadPresets;
    QPushButton m_SavePresets;

    // Empties and refills the combo box from the names given, without announcing each
    // entry as it becomes current; the entry current afterwards is announced once.
    void FillComboBox(const QStringList& Names);
};

template <class T>
class QPresetsWidget : public QPresetsWidgetBase
{
public:
    QPresetsWidget(QWidget* pParent, const QString& InternalName, const QString& DisplayName)
        : QPresetsWidgetBase(pParent, InternalName, DisplayName)
    {
    }

    ~QPresetsWidget() override
    {
        SavePresets(false);
        qDeleteAll(m_Presets);
    }

    // The presets in combo-box order; the panel inserts the built-in one at the head.
    QList<T*>& Presets() { return m_Presets; }

    void RefreshPresetList()
    {
        QStringList names;
        for (T* preset : m_Presets)
            names << preset->GetName();
        FillComboBox(names);
    }

    void LoadPresets(const bool& ChoosePath) override
    {
        const QString lower = m_DisplayName.toLower();
        Log("Loading " + lower + " presets from file: " + QPresetFile::DefaultFileName(m_InternalName), 0);
        QString path = QPresetFile::DefaultPath(m_InternalName);
        if (ChoosePath) {
            path = GetOpenPath("Load " + m_DisplayName + " presets from file");
            if (path.isEmpty()) {
                Log("Loading " + lower + " presets cancelled, the list is kept", 0);
                return;
            }
        }
        QList<QDomElement> elements;
        if (!QPresetFile::ReadElements(m_InternalName, path, elements))
            return;   // the previous list stays, and with it what the default file holds
        QList<T*> read = QPresetFile::Read<T>(m_InternalName, path);
        // Ordered by the shown name, then by the position in the file written as text,
        // comparing UTF-16 code units.
        QList<QPair<QString, T*>> keyed;
        for (int i = 0; i < read.size(); ++i)
            keyed.append({Translated(read[i]->GetName()) + ";" + QString::number(i), read[i]});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const QPair<QString, T*>& a, const QPair<QString, T*>& b) { return a.first < b.first; });
        qDeleteAll(m_Presets);
        m_Presets.clear();
        for (const auto& entry : keyed)
            m_Presets.append(entry.second);
        RefreshPresetList();
    }

    bool SavePresets(const bool& ChoosePath) override
    {
        Log("Saving " + m_DisplayName.toLower() + " presets to file: " + QPresetFile::DefaultFileName(m_InternalName), 0);
        QString path = QPresetFile::DefaultPath(m_InternalName);
        if (ChoosePath) {
            path = GetSavePath("Save " + m_DisplayName + " presets to file");
            if (path.isEmpty()) {
                Log("Can't save " + m_DisplayName.toLower() + " presets, file path is empty", 2);
                return false;
            }
        }
        // The built-in preset is never written; a list holding nothing else would empty
        // the file, so it leaves the file as it is.
        if (std::none_of(m_Presets.begin(), m_Presets.end(), [](T* p) { return p->GetName() != "Default"; })) {
            Log("No " + m_DisplayName.toLower() + " presets to save, " + QPresetFile::DefaultFileName(m_InternalName) +
                    " left unchanged",
                0);
            return false;
        }
        // A failed write (a full disk) keeps the stored file and is logged with its cause.
        return QPresetFile::Write<T>(m_InternalName, path, m_DisplayName, m_Presets);
    }

    void RemovePreset() override
    {
        const int index = m_ComboBox.currentIndex();
        if (index < 0)
            return;
        const QString text = m_ComboBox.currentText();
        if (m_ComboBox.itemData(index, Qt::StatusTipRole).toString() == "Default") {
            Log("Can't remove 'default' preset", 0);
            return;
        }
        if (index < m_Presets.size())
            delete m_Presets.takeAt(index);
        RefreshPresetList();
        Log("'" + text + "' " + m_DisplayName.toLower() + " preset removed", 0);
    }

    void RenamePreset(const int& Index, const QString& Name) override
    {
        for (T* preset : m_Presets)
            if (preset->GetName() == Name)
                return;
        if (Index < 0 || Index >= m_Presets.size())
            return;
        const QString old = m_Presets[Index]->GetName();
        m_Presets[Index]->SetName(Name);
        RefreshPresetList();
        Log("'" + old + "' renamed to '" + Name + "'", 0);
    }

    // Assigns the first preset named Name to Target. An unknown name warns and falls back
    // to "Default"; false when nothing was applied.
    bool ApplyPreset(T& Target, const QString& Name)
    {
        for (T* preset : m_Presets)
            if (preset->GetName() == Name) {
                Target = *preset;
                Target.SetDirty(false);
                return true;
            }
        if (Name == "Default")
            return false;
        WarnPresetsMissing();
        return ApplyPreset(Target, "Default");
    }

    // Stores Preset under its name: an existing entry is overwritten (after a Yes when
    // Confirm), a new one appended and the list written. The built-in "Default" is never
    // overwritten. Returns whether the list changed.
    bool AddPreset(const T& Preset, const bool& Confirm)
    {
        const QString name = Preset.GetName();
        for (T* preset : m_Presets) {
            if (preset->GetName() != name)
                continue;
            if (name == "Default") {
                Log("Can't overwrite 'default' preset", 0);
                return false;
            }
            if (Confirm && Perguntador::atual()->pergunta(this, "Preset already exists", "Overwrite?",
                                                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return false;
            *preset = Preset;
            Log("'" + name + "' " + m_DisplayName.toLower() + " preset saved", 0);
            return true;
        }
        m_Presets.append(new T(Preset));
        RefreshPresetList();
        // Said saved only once it is in the file.
        if (SavePresets(false))
            Log("'" + name + "' " + m_DisplayName.toLower() + " preset saved", 0);
        return true;
    }

private:
    QString GetOpenPath(const QString& Caption);
    QString GetSavePath(const QString& Caption);
    void WarnPresetsMissing();
    QList<T*> m_Presets;
};

// The file choosers and the warning live in the .cpp (they use the window's helpers).
QString PresetsOpenPath(const QString& Caption);
QString PresetsSavePath(const QString& Caption);
void PresetsWarnMissing();

template <class T>
QString QPresetsWidget<T>::GetOpenPath(const QString& Caption)
{
    return PresetsOpenPath(Caption);
}
template <class T>
QString QPresetsWidget<T>::GetSavePath(const QString& Caption)
{
    return PresetsSavePath(Caption);
}
template <class T>
void QPresetsWidget<T>::WarnPresetsMissing()
{
    PresetsWarnMissing();
}
