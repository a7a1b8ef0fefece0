// Projection part of the camera preset: the field of view in degrees.
#pragma once

#include "QPresetXML.h"

class QProjection : public QPresetXML
{
    Q_OBJECT

public:
    QProjection(QObject* pParent = nullptr);
    QProjection(const QProjection& Other);
    // Copies name and field of view; emits Changed.
    QProjection& operator=(const QProjection& Other);

    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(const float& FieldOfView);

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed(const QProjection& Projection);

private:
    float m_FieldOfView = 10.0f;
};
