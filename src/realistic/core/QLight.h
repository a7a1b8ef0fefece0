// One editable area light of the path tracer: direction (theta, phi in degrees) from the
// volume's centre, distance, size, colour and intensity. Lights compare equal by name.
#pragma once

#include "QPresetXML.h"

#include <QColor>

// Because equality looks at the name alone, a light that was edited still equals its earlier copy,
// and operator== cannot be used to detect changed values.
class QLight : public QPresetXML
{
    Q_OBJECT

public:
    QLight(QObject* pParent = nullptr);
    // Copies the name and all values; no owner.
    QLight(const QLight& Other);
    // Emits no signal, so a view of this light has to be refreshed by whoever assigns.
    QLight& operator=(const QLight& Other);
    bool operator==(const QLight& Other) const;

    float GetTheta() const { return m_Theta; }
    float GetPhi() const { return m_Phi; }
    float GetDistance() const { return m_Distance; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    bool GetLockSize() const { return m_LockSize; }
    QColor GetColor() const { return m_Color; }
    float GetIntensity() const { return m_Intensity; }

    void SetTheta(const float& Theta);
    void SetPhi(const float& Phi);
    void SetDistance(const float& Distance);
    void SetWidth(const float& Width);
    void SetHeight(const float& Height);
    void SetLockSize(const bool& LockSize);
    void SetColor(const QColor& Color);
    void SetIntensity(const float& Intensity);

    static QLight Default();

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    // Follows the specific signal of the same setter call, so one connection to it covers all
    // eight properties. Renaming a light does not trigger it.
    void LightPropertiesChanged(QLight* pLight);
    void ThetaChanged(QLight* pLight);
    void PhiChanged(QLight* pLight);
    void DistanceChanged(QLight* pLight);
    void WidthChanged(QLight* pLight);
    void HeightChanged(QLight* pLight);
    void LockSizeChanged(QLight* pLight);
    void ColorChanged(QLight* pLight);
    void IntensityChanged(QLight* pLight);

private:
    // These initial values apply to a plain QLight; Default() replaces all of them except the size
    // lock.
    float m_Theta = 0.0f;
    float m_Phi = 0.0f;
    float m_Distance = 5.0f;
    float m_Width = 1.0f;
    float m_Height = 1.0f;
    // Only stored, copied and saved here. SetWidth and SetHeight do not consult it, so keeping
    // both sizes equal is up to the caller.
    bool m_LockSize = true;
    QColor m_Color = QColor(250, 231, 154);
    float m_Intensity = 1000.0f;
};
