/*
 * Input widgets that put a colour or a floating-point value on top of Qt's own controls. The
 * colour button passes each colour picked in its dialog to its frame, which signals it on. The
 * slider keeps an integer position and converts it both ways. The setters used for showing a model
 * value can block signals, so that the display does not count as an edit.
 */
#include "InputControls.h"

#include "PathTracerUi.h"

#include <QColorDialog>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

QColorPushButton::QColorPushButton(QWidget* pParent) : QPushButton(pParent) {}

void QColorPushButton::SetColor(const QColor& Color, bool BlockSignals)
{
    // Showing a model colour never emits, whatever BlockSignals says.
    blockSignals(BlockSignals);
    m_Color = Color;
    update();
    // Signals end up unblocked whatever their state was before the call.
    blockSignals(false);
}

void QColorPushButton::OnCurrentColorChanged(const QColor& Color)
{
    // A colour picked by the user must be reported, so any block is lifted before the emit.
    blockSignals(false);
    m_Color = Color;
    update();
    blockSignals(false);
    emit currentColorChanged(m_Color);
}

void QColorPushButton::mousePressEvent(QMouseEvent*)
{
    // No pressed look and no clicked(): the press opens the colour dialog, and the button
    // follows every colour pointed at while it is open (Cancel keeps the last one).
    QColorDialog dialog;
    dialog.setWindowIcon(GetIcon("color--pencil"));
    dialog.setCurrentColor(m_Color);
    // Connected after setCurrentColor, so the starting colour is not reported as a choice.
    const auto link = connect(&dialog, &QColorDialog::currentColorChanged, this, &QColorPushButton::OnCurrentColorChanged);
    dialog.exec();
    disconnect(link);
}

void QColorPushButton::paintEvent(QPaintEvent* pEvent)
{
    setText(QString());
    QPushButton::paintEvent(pEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect swatch = pEvent->rect().adjusted(m_Margin, m_Margin, -m_Margin, -m_Margin);
    painter.setBrush(isEnabled() ? m_Color : QColor(Qt::lightGray));
    QPen pen(isEnabled() ? QColor(25, 25, 25, 255) : QColor(Qt::darkGray), 0.5, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawRoundedRect(swatch, m_Radius, m_Radius, Qt::AbsoluteSize);
}

QColorSelector::QColorSelector(QWidget* pParent) : QFrame(pParent)
{
    setLayout(&m_Layout);
    m_Layout.setContentsMargins(0, 0, 0, 0);
    m_Button.setFixedWidth(30);
    m_Layout.addWidget(&m_Button, 0, 0, Qt::AlignLeft);
    connect(&m_Button, &QColorPushButton::currentColorChanged, this, &QColorSelector::OnCurrentColorChanged);
}

void QColorSelector::SetColor(const QColor& Color, bool BlockSignals)
{
    m_Button.SetColor(Color, BlockSignals);
}

void QColorSelector::OnCurrentColorChanged(const QColor& Color)
{
    emit currentColorChanged(Color);
}

QDoubleSlider::QDoubleSlider(QWidget* pParent) : QSlider(pParent)
{
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    setFocusPolicy(Qt::NoFocus);
    // Passes a change of the integer position on as the double signal.
    connect(this, QOverload<int>::of(&QSlider::valueChanged), this, QOverload<int>::of(&QDoubleSlider::setValue));
}

// Does not move the slider: it announces a position as a value, 1234 as 0.1234. An int argument
// selects this overload, so setting a value takes a double.
void QDoubleSlider::setValue(int value)
{
    emit valueChanged(double(value) / m_Multiplier);
}

// Unblocked, this can emit twice: 0.12345 moves the slider to 1234, which reports 0.1234, and then
// 0.12345 itself is emitted. The second emit comes even if the position stays. In a paired row the
// echo ends at the spinner, which signals only when its rounded value changes.
void QDoubleSlider::setValue(double Value, bool BlockSignals)
{
    blockSignals(BlockSignals);
    QSlider::setValue(int(std::trunc(Value * m_Multiplier)));
    if (!BlockSignals)
        emit valueChanged(Value);
    blockSignals(false);
}

void QDoubleSlider::setRange(double Min, double Max)
{
    // Positions are ints, so bounds must stay within about ±214,748.
    QSlider::setRange(int(Min * m_Multiplier), int(Max * m_Multiplier));
    emit rangeChanged(Min, Max);
}

void QDoubleSlider::setMinimum(double Min)
{
    QSlider::setMinimum(int(Min * m_Multiplier));
    // Reports the bounds as stored, after truncation; Qt also raises the maximum if the new
    // minimum exceeds it.
    emit rangeChanged(QSlider::minimum() / m_Multiplier, QSlider::maximum() / m_Multiplier);
}

void QDoubleSlider::setMaximum(double Max)
{
    QSlider::setMaximum(int(Max * m_Multiplier));
    emit rangeChanged(QSlider::minimum() / m_Multiplier, QSlider::maximum() / m_Multiplier);
}

double QDoubleSlider::value() const
{
    return double(QSlider::value()) / m_Multiplier;
}

void QDoubleSpinner::SetValue(double Value, bool BlockSignals)
{
    // While blocked, a paired slider does not follow; ShowOnRow therefore sets both.
    blockSignals(BlockSignals);
    setValue(Value);
    blockSignals(false);
}

QInputDialogEx::QInputDialogEx(QWidget* pParent, Qt::WindowFlags Flags) : QInputDialog(pParent, Flags)
{
    setWindowIcon(GetIcon("pencil-field"));
}
