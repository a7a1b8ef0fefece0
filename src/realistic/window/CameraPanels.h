// The camera dock's groups besides the film: the aperture size, the field of view and the
// focus (not shown: it only reports the focal distance to the statistics). Each edits one
// part of gCamera and follows it back with its signals blocked.
#pragma once

#include "InputControls.h"

#include <QGroupBox>

class QAperture;
class QFocus;
class QProjection;

class QApertureWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QApertureWidget(QWidget* pParent = nullptr);
    QDoubleSlider SizeSlider;
    QDoubleSpinner SizeSpinner;

public slots:
    void SetAperture(double Aperture);
    void OnApertureChanged(const QAperture& Aperture);

private:
    QGridLayout m_Layout;
};

class QProjectionWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QProjectionWidget(QWidget* pParent = nullptr);
    QDoubleSlider FieldOfViewSlider;
    QDoubleSpinner FieldOfViewSpinner;

public slots:
    void SetFieldOfView(double FieldOfView);
    void OnProjectionChanged(const QProjection& Projection);

private:
    QGridLayout m_Layout;
};

class QFocusWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QFocusWidget(QWidget* pParent = nullptr);

public slots:
    void OnFocusChanged(const QFocus& Focus);
};
