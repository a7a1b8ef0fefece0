// One node of the editable transfer function: a normalised intensity tied to an opacity,
// diffuse, specular and emission colours and a glossiness. The intensity is kept within
// the range [MinX, MaxX] that its transfer function gives it (between its neighbours).
// Nodes compare equal by ID, their position in the transfer function's list.
#pragma once

#include "QPresetXML.h"

#include <QColor>

class QTransferFunction;

class QNode : public QPresetXML
{
    Q_OBJECT

public:
    QNode(QTransferFunction* pTransferFunction, const float& Intensity, const float& Opacity,
          const QColor& Diffuse, const QColor& Specular, const QColor& Emission, const float& Glossiness);
    // Copies the values, both ranges and the ID; no owner, empty name.
    QNode(const QNode& Other);
    // Copies the same values; name and dirty flags stay.
    QNode& operator=(const QNode& Other);
    bool operator==(const QNode& Other) const;

    float GetIntensity() const { return m_Intensity; }
    float GetOpacity() const { return m_Opacity; }
    QColor GetDiffuse() const { return m_Diffuse; }
    QColor GetSpecular() const { return m_Specular; }
    QColor GetEmission() const { return m_Emission; }
    float GetGlossiness() const { return m_Glossiness; }
    float GetMinX() const { return m_MinX; }
    float GetMaxX() const { return m_MaxX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxY() const { return m_MaxY; }
    int GetID() const { return m_ID; }
    void SetID(const int& ID) { m_ID = ID; }

    void SetIntensity(const float& Intensity);
    void SetOpacity(const float& Opacity);
    void SetDiffuse(const QColor& Diffuse);
    void SetSpecular(const QColor& Specular);
    void SetEmission(const QColor& Emission);
    void SetGlossiness(const float& Glossiness);
    void SetMinX(const float& MinX);
    void SetMaxX(const float& MaxX);

    bool GetDirty() const override { return m_NodeDirty; }
    void SetDirty(const bool& Dirty) override { m_NodeDirty = Dirty; }

    void LoadFromXml(QDomElement& Element) override;
    QDomElement SaveToXml(QDomDocument& Document, QDomElement& Parent) override;

signals:
    void NodeChanged(QNode* pNode);
    void IntensityChanged(QNode* pNode);
    void OpacityChanged(QNode* pNode);
    void DiffuseChanged(QNode* pNode);
    void SpecularChanged(QNode* pNode);
    void EmissionChanged(QNode* pNode);
    void RoughnessChanged(QNode* pNode);
    void RangeChanged(QNode* pNode);

private:
    float m_Intensity = 0.0f;
    float m_Opacity = 0.0f;
    QColor m_Diffuse;
    QColor m_Specular;
    QColor m_Emission;
    float m_Glossiness = 0.0f;
    float m_MinX = 0.0f;
    float m_MaxX = 1.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 1.0f;
    int m_ID = 0;
    bool m_NodeDirty = false;
};
