// Film part of the camera preset: image size in pixels, exposure and the noise-reduction
// switch. Every width or height change marks the film resized until the render thread
// has taken the new size.
#pragma once

#include "QPresetXML.h"

class QFilm : public QPresetXML
{
    Q_OBJECT

public:
    QFilm(QObject* pParent = nullptr);
    QFilm(const QFilm& Other);
    // Copies name, size, exposure, noise reduction and the resized mark; emits Changed.
    QFilm& operator=(const QFilm& Other);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    float GetExposure() const { return m_Exposure; }
    bool GetNoiseReduction() const { return m_NoiseReduction; }
    bool IsResized() const { return m_Resized; }

    void SetWidth(const int& Width);
    void SetHeight(const int& Height);
    void SetExposure(const float& Exposure);
    void SetNoiseReduction(const bool& NoiseReduction);
    void ClearResized() { m_Resized = false; }

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void Changed(const QFilm& Film);

private:
    int m_Width = 800;
    int m_Height = 600;
    float m_Exposure = 0.75f;
    bool m_NoiseReduction = false;
    bool m_Resized = false;
};
