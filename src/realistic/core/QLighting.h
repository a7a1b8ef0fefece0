// The editable lighting of the path tracer: an ordered list of area lights, one of them
// selected for editing, and the background light. The global instance gLighting is what
// the lighting panels edit; its Changed signal (and that of its background) makes the
// render thread rebuild the scene's light array.
#pragma once

#include "QBackground.h"
#include "QLight.h"
#include "QPresetXML.h"

#include <QList>

class QLighting : public QPresetXML
{
    Q_OBJECT

public:
    QLighting(QObject* pParent = nullptr);
    QLighting(const QLighting& Other);
    ~QLighting() override;
    QLighting& operator=(const QLighting& Other);

    QList<QLight*>& GetLights() { return m_Lights; }
    const QList<QLight*>& GetLights() const { return m_Lights; }
    QLight* GetSelectedLight() const { return m_pSelectedLight; }
    QBackground& GetBackground() { return m_Background; }
    const QBackground& GetBackground() const { return m_Background; }

    void AddLight(const QLight& Light);
    void RemoveLight(const int& Index);
    void RemoveLight(QLight* pLight);
    void RenameLight(const int& Index, const QString& Name);
    void SetSelectedLight(const int& Index);

    static QLighting Default();

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed();
    void LightSelectionChanged(QLight* pLight);

public slots:
    void OnLightPropertiesChanged(QLight* pLight);
    void OnBackgroundChanged();

private:
    int IndexOfName(const QString& Name) const;

    QList<QLight*> m_Lights;
    QLight* m_pSelectedLight = nullptr;
    QBackground m_Background;
};

extern QLighting gLighting;
