// The background light of the path tracer: a three-colour gradient (top, middle, bottom)
// around the volume with an intensity. The texture switch and file are only stored.
#pragma once

#include "QPresetXML.h"

#include <QColor>

class QBackground : public QPresetXML
{
    Q_OBJECT

public:
    QBackground(QObject* pParent = nullptr);
    QBackground(const QBackground& Other);
    // Copies the name and all seven values, then emits Changed.
    QBackground& operator=(const QBackground& Other);

    bool GetEnable() const { return m_Enable; }
    QColor GetTopColor() const { return m_TopColor; }
    QColor GetMiddleColor() const { return m_MiddleColor; }
    QColor GetBottomColor() const { return m_BottomColor; }
    float GetIntensity() const { return m_Intensity; }
    bool GetUseTexture() const { return m_UseTexture; }
    QString GetFile() const { return m_File; }

    void SetEnable(const bool& Enable);
    void SetTopColor(const QColor& TopColor);
    void SetMiddleColor(const QColor& MiddleColor);
    void SetBottomColor(const QColor& BottomColor);
    void SetIntensity(const float& Intensity);
    void SetUseTexture(const bool& UseTexture);
    void SetFile(const QString& File);

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed();

private:
    bool m_Enable = true;
    QColor m_TopColor = QColor(65, 135, 220);
    QColor m_MiddleColor = QColor(65, 135, 220);
    QColor m_BottomColor = QColor(65, 135, 220);
    float m_Intensity = 150.0f;
    bool m_UseTexture = false;
    QString m_File;
};
