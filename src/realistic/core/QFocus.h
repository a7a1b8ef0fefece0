// Focus part of the camera preset: the focus type (0 automatic: the renderer measures the
// focal distance itself) and the focal distance. The type is never stored in a file and
// never replaced by an assignment.
#pragma once

#include "QPresetXML.h"

class QFocus : public QPresetXML
{
    Q_OBJECT

public:
    QFocus(QObject* pParent = nullptr);
    QFocus(const QFocus& Other);
    // Copies name and focal distance (the type stays); emits Changed.
    QFocus& operator=(const QFocus& Other);

    int GetType() const { return m_Type; }
    void SetType(const int& Type);
    float GetFocalDistance() const { return m_FocalDistance; }
    void SetFocalDistance(const float& FocalDistance);

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed(const QFocus& Focus);

private:
    int m_Type = 0;
    float m_FocalDistance = 0.75f;
};
