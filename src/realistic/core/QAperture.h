// Aperture part of the camera preset: the lens size (0 is a pinhole camera).
#pragma once

#include "QPresetXML.h"

class QAperture : public QPresetXML
{
    Q_OBJECT

public:
    QAperture(QObject* pParent = nullptr);
    QAperture(const QAperture& Other);
    // Copies name and size; emits Changed.
    QAperture& operator=(const QAperture& Other);

    float GetSize() const { return m_Size; }
    void SetSize(const float& Size);

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed(const QAperture& Aperture);

private:
    float m_Size = 0.0f;
};
