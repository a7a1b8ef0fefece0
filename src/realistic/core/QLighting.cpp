/*
 * Owns the lights of a scene, tracks the selected one and merges light edits into the single
 * signal Changed. The lights are heap copies parented to the lighting; AddLight and the assignment
 * connect each one to OnLightPropertiesChanged, which emits Changed. The selection is a plain
 * pointer into the same list, so it has to be replaced whenever its light is deleted. Lights are
 * identified by name through IndexOfName.
 */
#include "QLighting.h"

#include "QLogger.h"

QLighting gLighting;

QLighting::QLighting(QObject* pParent) : QPresetXML(pParent)
{
}

QLighting::QLighting(const QLighting& Other) : QPresetXML(nullptr)
{
    *this = Other;
}

QLighting::~QLighting()
{
    // Deleting a child detaches it from its QObject parent, so the base destructor does not delete
    // the lights again.
    qDeleteAll(m_Lights);
}

QLighting& QLighting::operator=(const QLighting& Other)
{
    // The old lights are deleted below, so listeners are told to drop the selected one while it
    // still exists.
    m_pSelectedLight = nullptr;
    emit LightSelectionChanged(nullptr);

    // Keeps this object silent while its name and list are exchanged; a single Changed follows
    // once the background is copied too.
    blockSignals(true);
    QPresetXML::operator=(Other);
    // On self-assignment the lights stay as they are, but the selection is still cleared and
    // Changed still emitted.
    if (this != &Other) {
        QList<QLight*> copies;
        for (const QLight* light : Other.m_Lights)
            copies.append(new QLight(*light));
        qDeleteAll(m_Lights);
        m_Lights = copies;
        for (QLight* light : m_Lights)
            light->setParent(this);
    }
    blockSignals(false);

    m_Background = Other.m_Background;
    emit Changed();
    // The unique connection matters on self-assignment: those lights are already connected and
    // would otherwise report each edit twice.
    for (QLight* light : m_Lights)
        connect(light, &QLight::LightPropertiesChanged, this, &QLighting::OnLightPropertiesChanged,
                Qt::UniqueConnection);
    return *this;
}

// Returns the first match: with the same name at positions 1 and 3 the result is 1.
int QLighting::IndexOfName(const QString& Name) const
{
    for (int i = 0; i < m_Lights.size(); ++i)
        if (m_Lights[i]->GetName() == Name)
            return i;
    return -1;
}

void QLighting::AddLight(const QLight& Light)
{
    QLight* copy = new QLight(Light);
    copy->setParent(this);
    m_Lights.append(copy);
    m_pSelectedLight = copy;
    emit LightSelectionChanged(copy);
    connect(copy, &QLight::LightPropertiesChanged, this, &QLighting::OnLightPropertiesChanged);
    Log("'" + Light.GetName() + "' added to the scene", "light-bulb");
    emit Changed();
}

void QLighting::RemoveLight(const int& Index)
{
    if (Index < 0 || Index >= m_Lights.size())
        return;
    RemoveLight(m_Lights[Index]);
}

void QLighting::RemoveLight(QLight* pLight)
{
    if (!pLight)
        return;
    // Lights are looked up by name: the first light of that name goes.
    const QString name = pLight->GetName();
    Log("'" + name + "' removed from the scene", "light-bulb");
    const int index = IndexOfName(name);
    if (index >= 0)
        delete m_Lights.takeAt(index);
    // The selected light may be the one just deleted, so the pointer is replaced in every case.
    m_pSelectedLight = m_Lights.isEmpty() ? nullptr : m_Lights.first();
    emit LightSelectionChanged(m_pSelectedLight);
    emit Changed();
}

void QLighting::RenameLight(const int& Index, const QString& Name)
{
    if (Index < 0 || Index >= m_Lights.size() || Name.isEmpty())
        return;
    QLight* light = m_Lights[Index];
    Log("'" + light->GetName() + " renamed to '" + Name + "'", "light-bulb");
    light->SetName(Name);
    // SetName emits nothing, so the new name is announced here.
    emit Changed();
}

void QLighting::SetSelectedLight(const int& Index)
{
    if (m_Lights.isEmpty()) {
        m_pSelectedLight = nullptr;
        emit LightSelectionChanged(nullptr);
        return;
    }
    // With three lights, -1 selects light 0 and 7 selects light 2. The empty list is handled
    // before, as its upper bound would be -1.
    const int index = qBound(0, Index, int(m_Lights.size()) - 1);
    if (m_pSelectedLight && IndexOfName(m_pSelectedLight->GetName()) == index)
        return;
    m_pSelectedLight = m_Lights[index];
    emit LightSelectionChanged(m_pSelectedLight);
}

void QLighting::OnLightPropertiesChanged(QLight* /*pLight*/)
{
    emit Changed();
}

void QLighting::OnBackgroundChanged()
{
    emit Changed();
}

QLighting QLighting::Default()
{
    QLighting lighting;
    lighting.SetName("Default");
    lighting.AddLight(QLight::Default());
    lighting.GetBackground().SetTopColor(QColor(255, 255, 255));
    lighting.GetBackground().SetMiddleColor(QColor(85, 85, 85));
    lighting.GetBackground().SetBottomColor(QColor(255, 255, 255));
    lighting.GetBackground().SetIntensity(2.0f);
    return lighting;
}

void QLighting::LoadFromXml(QDomElement& Element)
{
    SetSelectedLight(0);
    QPresetXML::LoadFromXml(Element);
    // The light list is the first child element whatever its tag, so SaveToXml has to write Lights
    // before Background.
    const QDomElement lights = Element.firstChildElement();
    for (QDomElement child = lights.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Loaded lights are not connected here; assigning this lighting to another one connects
        // the copies made there.
        QLight* light = new QLight(this);
        light->LoadFromXml(child);
        m_Lights.append(light);
    }
    QDomElement background = Element.firstChildElement("Background");
    m_Background.LoadFromXml(background);
    SetSelectedLight(0);
}

QDomElement QLighting::SaveToXml(QDomDocument& Document, QDomElement& Parent)
{
    // QPresetFile::ReadElements searches for this tag, so it must stay the same.
    QDomElement preset = Document.createElement("Preset");
    Parent.appendChild(preset);
    QPresetXML::SaveToXml(Document, preset);
    QDomElement lights = Document.createElement("Lights");
    preset.appendChild(lights);
    for (QLight* light : m_Lights)
        light->SaveToXml(Document, lights);
    m_Background.SaveToXml(Document, preset);
    return preset;
}
