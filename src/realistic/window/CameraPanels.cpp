/*
 * Ties the camera dock's rows to the parts of gCamera. A user's edit runs from the slider to the
 * group's setter and into gCamera; the part's Changed signal leads back to a handler that
 * refreshes the row and reports the value through gStatus. The focus group has no row and only
 * reports.
 */
#include "CameraPanels.h"

#include "CParametros.h"
#include "CStatus.h"
#include "QCamera.h"

#include <QLabel>

QApertureWidget::QApertureWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Aperture");
    setStatusTip("Aperture properties");
    setToolTip("Aperture properties");
    setLayout(&m_Layout);
    m_Layout.setColumnMinimumWidth(0, 75);
    m_Layout.addWidget(new QLabel("Size", this), 3, 0);
    SizeSlider.setRange(0.0, 0.1);
    SizeSpinner.setRange(0.0, 0.1);
    // Qt's default of two decimals would turn 0.012 into 0.01.
    SizeSpinner.setDecimals(3);
    SizeSpinner.setSuffix(" mm");
    m_Layout.addWidget(&SizeSlider, 3, 1);
    m_Layout.addWidget(&SizeSpinner, 3, 2);
    PairSliderSpinner(SizeSlider, SizeSpinner, this, &QApertureWidget::SetAperture);
    connect(&gCamera.GetAperture(), &QAperture::Changed, this, &QApertureWidget::OnApertureChanged);
    emit gStatus.StatisticChanged("Camera", "Aperture", "", "", "");
    // The connection only brings later changes, so the current size is shown and reported by a
    // direct call.
    OnApertureChanged(gCamera.GetAperture());
}

void QApertureWidget::SetAperture(double Aperture)
{
    gCamera.GetAperture().SetSize(float(Aperture));
}

void QApertureWidget::OnApertureChanged(const QAperture& Aperture)
{
    // With signals unblocked, the row would call SetAperture again from inside the Changed
    // handler.
    ShowOnRow(SizeSlider, SizeSpinner, Aperture.GetSize());
    emit gStatus.StatisticChanged("Aperture", "Size", QString::number(Aperture.GetSize(), 'f', 3), "mm", "");
}

QProjectionWidget::QProjectionWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setStatusTip("Projection properties");
    setToolTip("Projection properties");
    setLayout(&m_Layout);
    m_Layout.setColumnMinimumWidth(0, 75);
    m_Layout.addWidget(new QLabel(textoIdioma("Perspectiva", "Perspective"), this), 4, 0);
    // In slider positions this is 100000 to 1500000.
    FieldOfViewSlider.setRange(10.0, 150.0);
    FieldOfViewSpinner.setRange(10.0, 150.0);
    FieldOfViewSpinner.setSuffix(" deg.");
    m_Layout.addWidget(&FieldOfViewSlider, 4, 1);
    m_Layout.addWidget(&FieldOfViewSpinner, 4, 2);
    PairSliderSpinner(FieldOfViewSlider, FieldOfViewSpinner, this, &QProjectionWidget::SetFieldOfView);
    connect(&gCamera.GetProjection(), &QProjection::Changed, this, &QProjectionWidget::OnProjectionChanged);
    emit gStatus.StatisticChanged("Camera", "Projection", "", "", "");
    OnProjectionChanged(gCamera.GetProjection());
}

void QProjectionWidget::SetFieldOfView(double FieldOfView)
{
    gCamera.GetProjection().SetFieldOfView(float(FieldOfView));
}

void QProjectionWidget::OnProjectionChanged(const QProjection& Projection)
{
    // Qt clamps a value outside 10 to 150 on the row, and the blocked signals keep the clamped
    // value out of gCamera; the statistics below still get the value as it is.
    ShowOnRow(FieldOfViewSlider, FieldOfViewSpinner, Projection.GetFieldOfView());
    emit gStatus.StatisticChanged("Projection", "Field Of View", QString::number(Projection.GetFieldOfView(), 'f', 2),
                                  "Deg.", "");
}

QFocusWidget::QFocusWidget(QWidget* pParent) : QGroupBox(pParent)
{
    // No direct call follows, so the focal distance is first reported when the focus next changes.
    connect(&gCamera.GetFocus(), &QFocus::Changed, this, &QFocusWidget::OnFocusChanged);
    emit gStatus.StatisticChanged("Camera", "Focus", "", "", "");
}

void QFocusWidget::OnFocusChanged(const QFocus& Focus)
{
    emit gStatus.StatisticChanged("Focus", "Focal Distance", QString::number(Focus.GetFocalDistance(), 'f', 2), "mm", "");
}
